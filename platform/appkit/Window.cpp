#include "platform/appkit/Window.h"

namespace platform::appkit {

namespace {

Qt::WindowFlags flagsFor(Window::Style style)
{
    switch (style) {
    case Window::Style::Document: return Qt::Window;
    case Window::Style::FloatingPanel: return Qt::Tool;
    case Window::Style::Frameless: return Qt::Window | Qt::FramelessWindowHint;
    case Window::Style::Sheet: return Qt::Sheet;
    }
    return Qt::Window;
}

}  // namespace

Window::Window(Style style, QWidget *parent)
    : QWidget(parent, flagsFor(style))
    , m_style(style)
{
    if (style == Style::Sheet)
        setWindowModality(Qt::WindowModal);
}

void Window::makeKeyAndOrderFront()
{
    show();
    raise();
    activateWindow();
}

}  // namespace platform::appkit
