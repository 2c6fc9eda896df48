#pragma once

#include "support/VisibleClick.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace applicationtest {

// An answer waiting for its widget; the wait ends with this object (keep it while the click or
// the command that shows the widget runs).
struct PendingAnswer {
    QTimer poll;
    bool answered = false;
};

// Runs `answer` once on the first pass of the event loop at which `ready` finds its widget shown:
// also from inside the modal loop of a panel or the menu of a pop-up button that the next click
// opens. The poll only looks; nothing waits on time.
[[nodiscard]] inline std::shared_ptr<PendingAnswer> whenShown(std::function<QWidget *()> ready,
                                                            std::function<void(QWidget *)> answer)
{
    auto pending = std::make_shared<PendingAnswer>();
    PendingAnswer *self = pending.get();
    self->poll.setInterval(5);
    QObject::connect(&self->poll, &QTimer::timeout, &self->poll,
                     [self, ready = std::move(ready), answer = std::move(answer)] {
                         QWidget *shown = ready();
                         if (!shown || !shown->isVisible() || self->answered)
                             return;
                         self->answered = true;
                         self->poll.stop();
                         answer(shown);
                     });
    self->poll.start();
    return pending;
}

// The next open or save panel is answered as the person answers it: it opens in the folder of the
// path, used last, a click into its name field where it is shown, and the path's name typed there,
// then Return. `meanwhile` runs once the panel shows, before the typing (what another program does
// to the folder while the person chooses). With `wholePath`, the whole path is typed instead of
// the name, for a panel that opens in a folder of its own choosing (a document's Save As…).
// Keep the answer while the command that opens the panel runs.
[[nodiscard]] inline std::shared_ptr<PendingAnswer> typeIntoNextPanel(const QString &path,
                                                                     std::function<void()> meanwhile = {},
                                                                     bool wholePath = false)
{
    const QFileInfo file(path);
    platform::foundation::UserDefaults::standard().setObject(file.absolutePath(), platform::appkit::OpenSavePanel::lastFolderKey);
    // Answered once the panel is the window in front, which a click reaches.
    return whenShown([]() -> QWidget * {
                         auto *panel = qobject_cast<platform::appkit::OpenSavePanel *>(QApplication::activeModalWidget());
                         return panel && panel->isActiveWindow() ? panel : nullptr;
                     },
                     [name = wholePath ? file.absoluteFilePath() : file.fileName(), meanwhile = std::move(meanwhile)](QWidget *panel) {
                         if (meanwhile)
                             meanwhile();
                         auto *field = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                         const ::testing::AssertionResult clicked = clickVisible(field);
                         EXPECT_TRUE(clicked) << "the panel's name field";
                         if (!clicked) {
                             static_cast<platform::appkit::OpenSavePanel *>(panel)->reject();
                             return;
                         }
                         QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                         QTest::keyClicks(field, name);
                         QTest::keyClick(field, Qt::Key_Return);
                     });
}

// Chooses the item of that title from a pop-up button as the person does: a click where the
// button is drawn opens its menu, a click on the item chooses it.
inline ::testing::AssertionResult chooseFromPopup(QWidget *button, const QString &title)
{
    auto chosen = std::make_shared<bool>(false);
    auto titles = std::make_shared<QStringList>();
    const std::shared_ptr<PendingAnswer> pending = whenShown(
        [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
              [chosen, titles, title](QWidget *shown) {
                  auto *menu = static_cast<QMenu *>(shown);
                  QAction *wanted = nullptr;
                  for (QAction *item : menu->actions()) {
                      titles->append(item->text());
                      if (!wanted && item->text() == title && item->isEnabled())
                          wanted = item;
                  }
                  *chosen = wanted != nullptr && clickVisible(menu, menu->actionGeometry(wanted).center());
                  if (!*chosen)
                      menu->close();
              });
    const ::testing::AssertionResult clicked = clickVisible(button);
    if (!clicked)
        return clicked;
    if (!*chosen)
        return ::testing::AssertionFailure() << "the menu of " << describedWidget(button).toStdString() << " has no item "
                                             << title.toStdString() << " among: " << titles->join(QStringLiteral(", ")).toStdString();
    return ::testing::AssertionSuccess();
}

// Types the text into a field as the person does: a click into it, all its text selected and
// replaced, and Return when asked.
inline ::testing::AssertionResult typeIntoField(QWidget *field, const QString &text, bool pressReturn = true)
{
    const ::testing::AssertionResult clicked = clickVisible(field);
    if (!clicked)
        return clicked;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    if (pressReturn)
        QTest::keyClick(field, Qt::Key_Return);
    return ::testing::AssertionSuccess();
}

// Tab pressed where the keyboard focus is, as the window system delivers it, until the control
// has the focus; it fails when the focus goes round without reaching it.
inline ::testing::AssertionResult tabInto(const QWidget *control)
{
    QWidget *first = QApplication::focusWidget();
    for (QWidget *focus = first; focus; focus = QApplication::focusWidget()) {
        if (focus == control)
            return ::testing::AssertionSuccess();
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    return ::testing::AssertionFailure() << "Tab does not reach " << describedWidget(control).toStdString() << " from "
                                         << describedWidget(first).toStdString();
}

// The key pressed where the keyboard focus is.
inline void pressWhereFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, key, modifiers);
}

// The paper's orientation chosen in the print panel as the person chooses it: Properties, the
// orientation's button ("portrait", "landscape") on the page's settings, then OK.
inline ::testing::AssertionResult choosePaperOrientation(QPrintDialog *dialog, const QString &orientation)
{
    ::testing::AssertionResult chosen = ::testing::AssertionFailure() << "the page's settings did not show";
    const auto answer = whenShown(
        [] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->inherits("QPrintPropertiesDialog") && window->isVisible())
                    return window;
            return static_cast<QWidget *>(nullptr);
        },
        [&chosen, orientation](QWidget *settings) {
            auto *button = settings->findChild<QRadioButton *>(orientation);
            auto *buttons = settings->findChild<QDialogButtonBox *>();
            // On its round mark: a button laid out wide answers only over its mark and title.
            chosen = clickVisible(button, button ? QPoint(button->height() / 2, button->height() / 2) : QPoint());
            if (chosen)
                chosen = clickVisible(buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr);
        });
    const ::testing::AssertionResult opened =
        clickVisible(dialog->findChild<QPushButton *>(QStringLiteral("properties")));
    return opened ? chosen : opened;
}

// The print panel answered as the person prints into a PDF file, whatever printers the machine
// has: the last of the printer choices, the paper's orientation when one is given, the file's
// path typed, then Print.
inline ::testing::AssertionResult printIntoPdfFile(QPrintDialog *dialog, const QString &pdf,
                                                   const QString &orientation = QString())
{
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!printers || !file || !buttons)
        return ::testing::AssertionFailure() << "the print panel has no printer list, file field or buttons";
    const ::testing::AssertionResult reached = tabInto(printers);
    if (!reached)
        return reached;
    pressWhereFocused(Qt::Key_End);
    if (!orientation.isEmpty()) {
        const ::testing::AssertionResult turned = choosePaperOrientation(dialog, orientation);
        if (!turned)
            return turned;
    }
    const ::testing::AssertionResult typed = typeIntoField(file, pdf, false);
    if (!typed)
        return typed;
    return clickVisible(buttons->button(QDialogButtonBox::Ok));
}

// A click on the alert's button of that title (an access key's "&" aside), where it is drawn.
inline ::testing::AssertionResult clickAlertButton(platform::appkit::Alert *alert, const QString &title)
{
    QStringList titles;
    for (QPushButton *button : alert->buttons()) {
        const QString shown = button->text().remove(QLatin1Char('&'));
        if (shown == title)
            return clickVisible(button);
        titles.append(shown);
    }
    return ::testing::AssertionFailure() << "the alert has no button " << title.toStdString()
                                         << " among: " << titles.join(QStringLiteral(", ")).toStdString();
}

}  // namespace applicationtest
