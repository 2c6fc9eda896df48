#include "platform/appkit/DesktopPalette.h"

#include "platform/appkit/Appearance.h"

#include <QApplication>

namespace platform::appkit {

DesktopPalette::DesktopPalette(QObject *parent) : QObject(parent)
{
    connect(&Appearance::shared(), &Appearance::portalSchemeChanged, this, &DesktopPalette::follow);
    follow();
}

DesktopPalette::~DesktopPalette()
{
    if (m_desktopPalette)
        QApplication::setPalette(*m_desktopPalette);
}

void DesktopPalette::follow()
{
    const bool portalWantsDark = Appearance::shared().portalPrefersDark().value_or(false);
    if (portalWantsDark && !m_desktopPalette && !Appearance::paletteIsDark()) {
        m_desktopPalette = QGuiApplication::palette();
        QApplication::setPalette(darkPalette());
    } else if (!portalWantsDark && m_desktopPalette) {
        const QPalette desktop = *m_desktopPalette;
        m_desktopPalette.reset();
        QApplication::setPalette(desktop);
    }
}

QPalette DesktopPalette::darkPalette()
{
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1e, 0x1e, 0x20);
    const QColor text(0xe8, 0xe8, 0xea);
    const QColor button(0x3a, 0x3a, 0x3e);
    const QColor highlight(0x2f, 0x6f, 0xd6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, button);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x90));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, button);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::Light, button.lighter(150));
    dark.setColor(QPalette::Midlight, button.lighter(120));
    dark.setColor(QPalette::Mid, button.darker(120));
    dark.setColor(QPalette::Dark, button.darker(160));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, highlight);
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, highlight.lighter(140));
    const QColor disabledText(0x7a, 0x7a, 0x80);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabledText);
    return dark;
}

}  // namespace platform::appkit
