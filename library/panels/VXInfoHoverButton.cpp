/*
 * Shows an information panel when the button enters its hover state, and keeps the panel's title
 * and description in the panel's own labels, not in the button. The button owns the panel's
 * controller, which hoverWC() makes on first use, so reading or setting a text can create it
 * before the pointer ever comes near.
 */
#include "library/panels/VXInfoHoverButton.h"

#include "library/controls/VXLabel.h"
#include "library/panels/VXHoverWindowController.h"
#include "platform/appkit/InterfaceLoader.h"

VXInfoHoverButton::VXInfoHoverButton(QWidget *parent)
    : VXButton(parent)
{
}

VXInfoHoverButton::~VXInfoHoverButton()
{
    // Asks the member, not hoverWC(), which would make a controller just to close it.
    if (m_hoverWC)
        m_hoverWC->close(this);
}

void VXInfoHoverButton::registerInterfaceClass()
{
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXInfoHoverButton")))
        platform::appkit::InterfaceLoader::registerClass<VXInfoHoverButton>(QStringLiteral("VXInfoHoverButton"));
}

VXHoverWindowController &VXInfoHoverButton::hoverWC()
{
    if (!m_hoverWC)
        m_hoverWC = std::make_unique<VXHoverWindowController>();
    return *m_hoverWC;
}

void VXInfoHoverButton::setButtonState(int request)
{
    // The state is read back after the base class has handled the request; the requested value
    // does not decide.
    VXButton::setButtonState(request);
    if (buttonState() == hoverState)
        hoverWC().showWindow(this, this);
}

QString VXInfoHoverButton::infoTitle() const
{
    VXLabel *field = const_cast<VXInfoHoverButton *>(this)->hoverWC().titleTF();
    return field ? field->stringValue() : QString();
}

void VXInfoHoverButton::setInfoTitle(const QString &title)
{
    if (VXLabel *field = hoverWC().titleTF())
        field->setStringValue(title);
}

QString VXInfoHoverButton::infoDescription() const
{
    VXLabel *field = const_cast<VXInfoHoverButton *>(this)->hoverWC().descriptionTF();
    return field ? field->stringValue() : QString();
}

void VXInfoHoverButton::setInfoDescription(const QString &description)
{
    if (VXLabel *field = hoverWC().descriptionTF()) {
        field->setStringValue(description);
        // A new description can take more or fewer lines, so the panel is fitted to it again.
        hoverWC().shrinkToFit();
    }
}
