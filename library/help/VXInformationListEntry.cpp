#include "library/help/VXInformationListEntry.h"

#include "library/foundation/NSString+Localization.h"
#include "library/help/VXInformationPanel.h"

VXInformationListEntry::VXInformationListEntry(const QString &name, QWidget *parent)
    : VXOpenableListEntryView(std::uint64_t{0}, parent), m_name(name)
{
    setTitle(QVXExtension::localized(name));
    setSubtitle(QVXExtension::localized(name + QStringLiteral("Sub")));
    setMargin(QSizeF(20, 20));
}

VXInformationPanel *VXInformationListEntry::infoPanel()
{
    if (!m_panel) {
        m_panel = std::make_shared<VXInformationPanel>(m_name);
        setContext(m_panel);
    }
    return m_panel.get();
}
