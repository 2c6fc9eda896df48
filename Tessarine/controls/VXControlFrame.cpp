#include "Tessarine/controls/VXControlFrame.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>

namespace Tessarine {

using platform::appkit::Control;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

VXControlFrame::VXControlFrame(platform::appkit::View &control, Handler handler)
    : m_control(control), m_handler(std::move(handler))
{
}

VXControlFrame::~VXControlFrame()
{
    NotificationCenter::defaultCenter().removeObserver(&m_control);
    delete m_focusRing;
}

void VXControlFrame::drawFocusRingAround(VXFocusRing::MaskPainter mask)
{
    delete m_focusRing;
    m_focusRing = new VXFocusRing(m_control, std::move(mask),
                                  [this] { return VXFocusRing::ringColour(color(QStringLiteral("controlAccent"))); });
}

void VXControlFrame::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observe();
}

void VXControlFrame::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(&m_control, QVXPalette::modeDidChangeNotification());
    const QVXPalette &observed = resolvedPalette();
    center.addObserver(QVXPalette::modeDidChangeNotification(), NotificationObject(static_cast<const QObject *>(&observed)),
                       [this](const Notification &) { runHandler(); }, &m_control);
    runHandler();
}

void VXControlFrame::runHandler()
{
    if (m_handler)
        m_handler();
    else
        paletteNeedsRedrawWithNotification(m_control);
    if (m_focusRing)
        m_focusRing->update();
}

QVXPalette &VXControlFrame::resolvedPalette() const
{
    if (const auto *user = dynamic_cast<const PaletteUser *>(&m_control))
        return user->usedPalette();
    return m_palette ? *m_palette : QVXPalette::shared();
}

QColor VXControlFrame::color(const QString &name) const
{
    return platform::imaging::toQColor(resolvedPalette().color(name));
}

QFont VXControlFrame::titleFont(const std::optional<QFont> &font, Control::ControlSize size)
{
    if (font)
        return *font;
    QFont system = QApplication::font();
    switch (size) {
    case Control::ControlSize::Small: system.setPointSizeF(11); break;
    case Control::ControlSize::Mini: system.setPointSizeF(9); break;
    case Control::ControlSize::Large: system.setPointSizeF(15); break;
    default: system.setPointSizeF(13); break;
    }
    return system;
}

QString VXControlFrame::translated(const QString &text, const platform::foundation::Bundle &bundle,
                                   const OptionalTable &table)
{
    if (text.isEmpty())
        return text;
    return localizedIfExists(text, bundle, table).value_or(text);
}

}  // namespace Tessarine
