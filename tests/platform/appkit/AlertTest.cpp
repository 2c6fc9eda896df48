#include "platform/appkit/Alert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace platform::appkit;

namespace {

// Runs the alert modally and does something to it once it shows.
int runAndThen(Alert &alert, std::function<void()> action)
{
    QTimer::singleShot(0, &alert, std::move(action));
    return alert.runModal();
}

void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

}  // namespace

TEST(AlertTest, EachButtonAnswersItsResponse)
{
    for (int index = 0; index < 3; ++index) {
        Alert alert;
        alert.setMessageText("Replace the photo?");
        alert.setInformativeText("The photo in the frame will be lost.");
        alert.addButton("Replace");
        alert.addButton("Cancel");
        alert.addButton("Keep Both");
        const int response = runAndThen(alert, [&] { alert.buttons()[index]->click(); });
        EXPECT_EQ(response, Alert::firstButton + index);
    }
}

TEST(AlertTest, EscapePressesCancelAndReturnTheFirstButton)
{
    struct Case {
        int key;
        int expected;
    };
    for (const Case test : {Case{Qt::Key_Escape, Alert::firstButton + 1}, Case{Qt::Key_Return, Alert::firstButton}}) {
        Alert alert;
        alert.setMessageText("Delete?");
        alert.addButton("Delete");
        alert.addButton("Cancel");
        EXPECT_EQ(runAndThen(alert, [&] { pressKey(&alert, test.key); }), test.expected);
    }
}

TEST(AlertTest, EscapeAnswersTheOneButtonOfAMessage)
{
    Alert alert;
    alert.setMessageText("Cannot save document");
    alert.addButton("OK");
    bool leftOpen = false;
    const int response = runAndThen(alert, [&] {
        pressKey(&alert, Qt::Key_Escape);
        // Answered all the same, so that a failing test does not wait for ever.
        leftOpen = alert.isVisible();
        if (leftOpen)
            alert.buttons().first()->click();
    });
    EXPECT_FALSE(leftOpen) << "Escape leaves the message open";
    EXPECT_EQ(response, Alert::firstButton);
}

TEST(AlertTest, EscapeWithoutCancelButtonKeepsAQuestionOpen)
{
    Alert alert;
    alert.setMessageText("Replace the picture?");
    alert.addButton("Replace");
    alert.addButton("Keep Both");
    const int response = runAndThen(alert, [&] {
        pressKey(&alert, Qt::Key_Escape);
        EXPECT_TRUE(alert.isVisible());
        alert.buttons().at(1)->click();
    });
    EXPECT_EQ(response, Alert::firstButton + 1);
}

TEST(AlertTest, LocalisedCancelTitleAndDefaultButton)
{
    Alert alert;
    alert.setCancelTitle("Abbrechen");
    alert.addButton("Ersetzen");
    alert.addButton("Abbrechen");
    EXPECT_EQ(runAndThen(alert, [&] { pressKey(&alert, Qt::Key_Escape); }), Alert::firstButton + 1);

    Alert plain;
    plain.setMessageText("Done");
    EXPECT_EQ(runAndThen(plain, [&] { plain.buttons().first()->click(); }), Alert::firstButton);
    EXPECT_EQ(plain.buttons().first()->text(), "OK");
}

TEST(AlertTest, AccessoryViewIsShownAndGivenBack)
{
    QWidget accessory;
    int response = 0;
    {
        Alert alert;
        alert.setMessageText("File language problem:");
        alert.setAccessoryView(&accessory);
        alert.addButton("Use Selected");
        response = runAndThen(alert, [&] {
            EXPECT_EQ(accessory.parentWidget(), &alert);
            EXPECT_TRUE(accessory.isVisible());
            alert.buttons().first()->click();
        });
    }
    EXPECT_EQ(response, Alert::firstButton);
    // The alert is gone, the borrowed view is not.
    EXPECT_EQ(accessory.parentWidget(), nullptr);
}
