/*
 * Shows one section as a button with title, subtitle and icon, and paints it in either the default
 * section's colours or the plain ones. The setters for name and default flag only store, so
 * updateDisplay has to follow them once the view is loaded; loading the view calls it as well.
 * Hover reports from the two backgrounds are passed to the button, and a press goes to the
 * delegate with this controller as its argument.
 */
#include "Tessarine/guidance/VXOnboardingSectionButtonController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/ImageDrawing.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/VXOnboardingSectionButtonControllerDelegate.h"

#include "platform/appkit/Image.h"

namespace Tessarine {

namespace {

// The image is fetched on the first call and then shared by every section button.
const platform::appkit::Image &nextPageImage()
{
    static const platform::appkit::Image image = imageOrEmpty(QStringLiteral("WelcomeNextPageBlue"));
    return image;
}

}  // namespace

VXOnboardingSectionButtonController::VXOnboardingSectionButtonController(QObject *parent)
    : ViewController(QStringLiteral("VXOnboardingSectionButtonController"), &kQVXBundle(), parent)
{
    registerGuidanceClasses();
}

void VXOnboardingSectionButtonController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_symbolBackground = outlet<VXHoverColorView>(QStringLiteral("symbolBackground"));
    m_descriptionBackground = outlet<VXHoverColorView>(QStringLiteral("descriptionBackground"));
    m_titleLabel = outlet<VXColorLabel>(QStringLiteral("titleLabel"));
    m_subtitleLabel = outlet<VXColorLabel>(QStringLiteral("subtitleLabel"));
    m_button = outlet<VXResizableButton>(QStringLiteral("button"));
    m_iconView = outlet<VXColorImageView>(QStringLiteral("iconView"));
    // The file's own picture of the button, which the default section keeps.
    if (m_button)
        m_button->setImage(nextPageImage().cgImage(2));
    // Both backgrounds report to hoverView, so the button reacts wherever the pointer is over
    // either of them.
    for (VXHoverColorView *background : {m_symbolBackground.data(), m_descriptionBackground.data()}) {
        if (background)
            background->setDelegate(this);
    }
    targetActionsAtOwner(view(), this);
    updateDisplay();
}

void VXOnboardingSectionButtonController::updateDisplay()
{
    // Before loading there is nothing to paint. The stored name and flag are not lost, since
    // viewDidLoad ends with this call.
    if (!isViewLoaded())
        return;
    // The key is the section name plus the suffix: "Lens" gives "LensTitle" and "LensSubtitle".
    const auto text = [this](const char *suffix) {
        return localized<VXOnboardingSectionButtonController>(m_name + QLatin1String(suffix), QStringLiteral("Controls"));
    };
    // A section that is not the default passes no colour at all, so one that stops being the
    // default does not hand its labels white again.
    const std::optional<QColor> labelColour = m_default ? std::optional(QColor(Qt::white)) : std::nullopt;
    for (VXColorLabel *label : {m_titleLabel.data(), m_subtitleLabel.data()}) {
        if (!label)
            continue;
        label->setStringValue(text(label == m_titleLabel ? "Title" : "Subtitle"));
        label->setColor(labelColour);
        label->updateTextColor();
    }
    if (m_symbolBackground) {
        m_symbolBackground->setColorName(m_default ? std::optional(QStringLiteral("secondaryUIAccent")) : std::nullopt);
        m_symbolBackground->setNeedsDisplay();
    }
    if (m_descriptionBackground) {
        m_descriptionBackground->setColorName(m_default ? std::optional(QStringLiteral("selectedControl")) : std::nullopt);
        m_descriptionBackground->setNeedsDisplay();
    }
    if (m_button) {
        // QColor() is an invalid colour, not black; it stands for having no colour to set.
        m_button->setColor(m_default ? QColor(Qt::white) : QColor());
        m_button->updateBackgroundColor();
        if (!m_default)
            m_button->setImage(nextPageImage().cgImage(2));
    }
    if (m_iconView) {
        const auto icon = platform::appkit::Image::named(m_name + QStringLiteral("ListIcon"),
                                                         platform::foundation::Bundle::main());
        // Without an icon of that name the view gets an empty image, so no picture of an earlier
        // name remains.
        m_iconView->setImage(icon.value_or(platform::appkit::Image()));
        if (m_default)
            m_iconView->setUseSecondaryAccent(false);
    }
}

// The reporting view is ignored: both backgrounds drive the same button, and the latest report
// wins.
void VXOnboardingSectionButtonController::hoverView(VXHoverColorView *, bool isHovered)
{
    if (!m_button)
        return;
    m_button->setSimulateHovered(isHovered);
    m_button->updateTransform();
}

// The delegate receives the controller itself and can read the section from name().
void VXOnboardingSectionButtonController::selectSection(QObject *)
{
    if (m_delegate)
        m_delegate->sectionWasSelected(this);
}

}  // namespace Tessarine
