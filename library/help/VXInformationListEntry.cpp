/*
 * Fills a row's title, subtitle and icon from keys and file names derived from the tip's name, and
 * puts off making the tip's panel until infoPanel is first called.
 */
#include "library/help/VXInformationListEntry.h"

#include "library/browsers/VXRowView.h"
#include "library/help/VXInformationPanel.h"
#include "library/resources/LocalizedText.h"
#include "platform/foundation/Bundle.h"

#include <QImageReader>

VXInformationListEntry::VXInformationListEntry(const QString &name, QWidget *parent)
    : VXOpenableListEntryView(std::uint64_t{0}, parent), m_name(name)
{
    setTitle(QVXExtension::localized(name));
    setSubtitle(QVXExtension::localized(name + QStringLiteral("Sub")));
    setMargin(QSizeF(20, 20));
    // "<name>Icon" in any picture format the program reads; a tip without one has a row without icon.
    const platform::foundation::Bundle &bundle = VXInformationPanel::informationBundle();
    // The first format in Qt's order that has a file wins.
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        if (const auto path = bundle.pathForResource(name + QStringLiteral("Icon"), QString::fromLatin1(format))) {
            rowView()->setIcon(QImage(*path));
            break;
        }
    }
}

VXInformationPanel *VXInformationListEntry::infoPanel()
{
    // Later calls return the same panel. The entry shares its ownership, so the raw pointer stays
    // good as long as the entry lives.
    if (!m_panel) {
        m_panel = std::make_shared<VXInformationPanel>(m_name);
        setContext(m_panel);
    }
    return m_panel.get();
}
