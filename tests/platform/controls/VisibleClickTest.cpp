// The test helper that clicks only where a person could: it refuses a control that another
// window (active or not), an open pop-up or a modal dialog keeps from the pointer, or that is drawn transparent.

#include "platform/foundation/EventLoopSpinning.h"
#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

struct Hindrance {
    const char *name;
    // Puts the hindrance over the window's button; what it made is deleted after the case.
    std::function<QWidget *(QWidget *window, QPushButton *button)> make;
    // Found in the helper's answer; none for a button that stays clickable.
    const char *said;
};

void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([window] { return QApplication::activeWindow() == window; }));
}

// A window of the given kind shown over the window's top left corner, moved by the offset, the
// window itself left active.
QWidget *shownBeside(QWidget *window, Qt::WindowFlags flags, QPoint offset)
{
    auto *other = new QWidget(nullptr, flags);
    other->setGeometry(QRect(window->geometry().topLeft() + offset, QSize(200, 120)));
    other->setAttribute(Qt::WA_ShowWithoutActivating);
    other->show();
    activate(window);
    return other;
}

// A dialog of the given modality owned by the window, shown aside from it and active.
QDialog *shownModalDialog(QWidget *owner, Qt::WindowModality modality)
{
    auto *dialog = new QDialog(owner);
    dialog->setWindowModality(modality);
    dialog->move(owner->geometry().bottomRight() + QPoint(50, 50));
    dialog->show();
    testsupport::spinEventLoopUntil([dialog] { return QApplication::activeModalWidget() == dialog; });
    return dialog;
}

}  // namespace

TEST(VisibleClickTest, RefusesAButtonThatAnotherWindowAPopUpOrAModalDialogHidesOrThatIsTransparent)
{
    const Hindrance cases[] = {
        {"nothing", [](QWidget *, QPushButton *) -> QWidget * { return nullptr; }, nullptr},
        {"a window in front",
         [](QWidget *window, QPushButton *) -> QWidget * {
             auto *front = new QWidget;
             front->setGeometry(window->geometry());
             activate(front);
             return front;
         },
         "in front"},
        {"an inactive tool window over it",
         [](QWidget *window, QPushButton *) -> QWidget * { return shownBeside(window, Qt::Tool, QPoint()); },
         "in front"},
        {"an inactive window kept on top over it",
         [](QWidget *window, QPushButton *) -> QWidget * {
             return shownBeside(window, Qt::Window | Qt::WindowStaysOnTopHint, QPoint());
         },
         "in front"},
        {"a tool window moved aside",
         [](QWidget *window, QPushButton *) -> QWidget * { return shownBeside(window, Qt::Tool, QPoint(400, 0)); },
         nullptr},
        {"a modal dialog",
         [](QWidget *window, QPushButton *) -> QWidget * { return shownModalDialog(window, Qt::ApplicationModal); },
         "modal dialog"},
        {"a dialog modal to its window",
         [](QWidget *window, QPushButton *) -> QWidget * { return shownModalDialog(window, Qt::WindowModal); },
         "modal dialog"},
        {"a dialog modal to another window",
         [](QWidget *window, QPushButton *) -> QWidget * {
             auto *other = new QWidget;
             other->setGeometry(QRect(window->geometry().topRight() + QPoint(100, 0), QSize(200, 120)));
             other->show();
             shownModalDialog(other, Qt::WindowModal);
             return other;
         },
         nullptr},
        {"an open pop-up",
         [](QWidget *window, QPushButton *) -> QWidget * {
             auto *menu = new QMenu;
             menu->addAction(QStringLiteral("Item"));
             menu->popup(window->geometry().bottomRight() + QPoint(50, 50));
             testsupport::spinEventLoopUntil([menu] { return QApplication::activePopupWidget() == menu; });
             return menu;
         },
         "pop-up"},
        {"a transparent parent",
         [](QWidget *, QPushButton *button) -> QWidget * {
             auto *fade = new QGraphicsOpacityEffect;
             fade->setOpacity(0);
             button->parentWidget()->setGraphicsEffect(fade);
             return nullptr;
         },
         "transparent"},
    };
    for (const Hindrance &hindrance : cases) {
        SCOPED_TRACE(hindrance.name);
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QWidget;
        layout->addWidget(box);
        auto *button = new QPushButton(QStringLiteral("Press"), box);
        button->setGeometry(10, 10, 100, 30);
        activate(&window);
        int pressed = 0;
        QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
        std::unique_ptr<QWidget> made(hindrance.make(&window, button));

        const ::testing::AssertionResult clicked = clickVisible(button);
        if (!hindrance.said) {
            EXPECT_TRUE(clicked);
            EXPECT_EQ(pressed, 1);
        } else {
            EXPECT_FALSE(clicked);
            EXPECT_NE(std::string(clicked.message()).find(hindrance.said), std::string::npos) << clicked.message();
            EXPECT_EQ(pressed, 0) << "the refused click was made all the same";
        }
        if (made)
            made->hide();
    }
}
