#include "platform/appkit/CursorStack.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/Overlay.h"
#include "platform/appkit/View.h"
#include "platform/appkit/Sheets.h"
#include "platform/appkit/Window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace platform::appkit;

TEST(WindowingTest, CursorStackShowsTheTopCursor)
{
    ASSERT_EQ(CursorStack::depth(), 0);
    CursorStack::pop();  // an empty stack stays empty
    EXPECT_EQ(CursorStack::depth(), 0);

    CursorStack::push(CursorStack::systemCursor(CursorStack::SystemCursor::OpenHand));
    CursorStack::push(CursorStack::systemCursor(CursorStack::SystemCursor::ClosedHand));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    CursorStack::pop();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
    CursorStack::pop();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QCursor cursor = CursorStack::imageCursor(image, {40, -3});
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 0)) << "the hot spot stays inside the image";
}

TEST(WindowingTest, OverlayStaysInsideItsWindow)
{
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    QWidget *child = new QWidget(&window);
    Overlay overlay(child);
    EXPECT_EQ(overlay.parentWidget(), &window);

    const QPoint origin = window.mapToGlobal(QPoint());
    struct Case {
        QRect onScreen;
        QRect inWindow;
    };
    const Case cases[] = {
        {QRect(origin + QPoint(20, 30), QSize(100, 50)), QRect(20, 30, 100, 50)},
        {QRect(origin + QPoint(350, 280), QSize(100, 50)), QRect(300, 250, 100, 50)},
        {QRect(origin - QPoint(10, 10), QSize(100, 50)), QRect(0, 0, 100, 50)},
        {QRect(origin, QSize(900, 50)), QRect(0, 0, 400, 50)},
    };
    for (const Case &test : cases) {
        overlay.setScreenFrame(test.onScreen);
        EXPECT_EQ(overlay.geometry(), test.inWindow);
    }
}

TEST(WindowingTest, WindowStyles)
{
    Window document(Window::Style::Document);
    QWidget parent;
    Window panel(Window::Style::FloatingPanel, &parent);
    Window sheet(Window::Style::Sheet, &parent);
    Window hud(Window::Style::Frameless);
    EXPECT_TRUE(document.isWindow());
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_TRUE(hud.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(WindowingTest, SheetsShowOnTheirWindowUntilEnded)
{
    Window window(Window::Style::Document);
    window.resize(400, 300);
    window.show();
    auto *first = new QWidget;
    first->resize(200, 100);
    int completions = 0;
    Sheets::begin(&window, first, [&completions] { ++completions; });
    EXPECT_EQ(Sheets::attached(&window), first);
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(first->isVisible());
    // A second sheet ends the first.
    auto *second = new QWidget;
    Sheets::begin(&window, second);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(first->isVisible());
    Sheets::end(&window);
    Sheets::end(&window);
    EXPECT_EQ(Sheets::attached(&window), nullptr);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(completions, 1);
}

TEST(WindowingTest, MenuItemsSendActionsAndAreValidated)
{
    View target;
    QObject *sender = nullptr;
    target.setCommandHandler("copy:", [&](QObject *from) { sender = from; });
    Menu menu("Edit");
    menu.setTarget(&target);
    QAction *copy = menu.addItem("Copy", "copy:", QKeySequence::Copy);
    menu.addSeparator();
    QAction *paste = menu.addItem("Paste", "paste:", QKeySequence::Paste);
    EXPECT_EQ(Menu::actionName(paste), "paste:");
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));

    menu.setValidator([&](QAction *item) { return target.respondsToCommand(Menu::actionName(item)); });
    menu.update();
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(paste->isEnabled());

    copy->trigger();
    EXPECT_EQ(sender, copy);

    QAction *highlighted = nullptr;
    menu.setHighlightCallback([&](QAction *item) { highlighted = item; });
    emit menu.hovered(paste);
    EXPECT_EQ(highlighted, paste);

    for (Menu::State state : {Menu::State::On, Menu::State::Mixed, Menu::State::Off})  {
        Menu::setState(copy, state);
        EXPECT_EQ(Menu::state(copy), state);
    }
}
