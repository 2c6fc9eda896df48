/*
 * Fills one section page from the section's name, which is the stem of the title's text key, of
 * the icon's image name and of the description's file name. Loading the view fetches the outlets,
 * binds the actions to this object and then calls updatePage. The two button slots only pass the
 * request on to the delegate, which does the actual stepping.
 */
#include "Tessarine/guidance/VXOnboardingPageController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/VXOnboardingPageControllerDelegate.h"

#include "platform/appkit/Image.h"
#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QPixmap>

namespace Tessarine {

using platform::foundation::Bundle;

VXOnboardingPageController::VXOnboardingPageController(const QString &name, QObject *parent)
    : ViewController(QStringLiteral("VXOnboardingPageController"), &kQVXBundle(), parent), m_name(name)
{
    registerGuidanceClasses();
}

void VXOnboardingPageController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_titleLabel = outlet<platform::controls::TextField>(QStringLiteral("titleLabel"));
    m_iconView = outlet<QLabel>(QStringLiteral("iconView"));
    m_descriptionView = outlet<platform::controls::TextView>(QStringLiteral("descriptionView"));
    targetActionsAtOwner(view(), this);
    updatePage();
}

// For a section named "Lens" the lookups are the text "LensTitle", the image "LensIcon" and the
// file "Lens.html". The outlets are null until viewDidLoad has fetched them, so an earlier call
// changes nothing.
void VXOnboardingPageController::updatePage()
{
    if (m_titleLabel)
        m_titleLabel->setStringValue(
            localized<VXOnboardingPageController>(m_name + QStringLiteral("Title"), QStringLiteral("Controls")));
    if (m_iconView) {
        const auto icon = platform::appkit::Image::named(m_name + QStringLiteral("Icon"), Bundle::main());
        // A missing icon clears the label instead of leaving an earlier picture in it.
        m_iconView->setPixmap(icon ? QPixmap::fromImage(icon->cgImage(m_iconView->devicePixelRatioF())) : QPixmap());
    }
    // Without a description file the view keeps what the interface file put there.
    const auto path = Bundle::main().pathForResource(m_name, QStringLiteral("html"));
    QFile description(path.value_or(QString()));
    // The path is tested before open(), so a file object built from the empty fallback name is not
    // opened.
    if (m_descriptionView && path && description.open(QIODevice::ReadOnly))
        m_descriptionView->setHtml(QString::fromUtf8(description.readAll()));
}

void VXOnboardingPageController::previousPage(QObject *)
{
    if (m_delegate)
        m_delegate->previousPage();
}

void VXOnboardingPageController::nextPage(QObject *)
{
    if (m_delegate)
        m_delegate->nextPage();
}

}  // namespace Tessarine
