#include "library/interface/VXCursorStack.h"
#include "library/interface/VXHintController.h"

#include "platform/controls/TextField.h"
#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using platform::controls::TextField;
using platform::foundation::LogCapture;

namespace {

// Shapes stand for cursors: a cursor can be made only once the application exists.
const Qt::CursorShape hand = Qt::PointingHandCursor;
const Qt::CursorShape open = Qt::OpenHandCursor;
const Qt::CursorShape closed = Qt::ClosedHandCursor;

TEST(CursorStack, TopCursorIsTheWindowsOwnAndOwnersWithdrawAtAnyDepth)
{
    QWidget window;
    VXCursorStack::pushCursor(QCursor(hand), QStringLiteral("one"), &window);
    VXCursorStack::pushCursor(QCursor(open), QStringLiteral("two"), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor);

    VXCursorStack::replaceCursor(QCursor(closed), QStringLiteral("one"), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor) << "replacing below the top shows nothing";
    VXCursorStack::replaceCursor(QCursor(closed), QStringLiteral("absent"), &window);
    EXPECT_EQ(VXCursorStack::cursorStackForWindow(&window)->count(), 2) << "replacing never pushes";

    VXCursorStack::popCursorForKey(QStringLiteral("one"), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor);
    VXCursorStack::popCursorForKey(QStringLiteral("two"), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // A key pushed again moves to the top with its new cursor; keys compare by value.
    VXCursorStack::pushCursor(QCursor(hand), QStringLiteral("one"), &window);
    VXCursorStack::pushCursor(QCursor(open), QStringLiteral("two"), &window);
    VXCursorStack::pushCursor(QCursor(closed), QString(QStringLiteral("on")) + QLatin1Char('e'), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(VXCursorStack::cursorStackForWindow(&window)->count(), 2);
    VXCursorStack::popCursorForKey(QStringLiteral("one"), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor);
}

TEST(CursorStack, MissingCursorOrKeyIsLoggedAndClosingTheWindowEndsItsStack)
{
    QWidget window;
    QObject owner;
    LogCapture log;
    VXCursorStack::pushCursor(std::nullopt, QStringLiteral("key"), &window);
    VXCursorStack::pushCursor(QCursor(hand), QVariant(), &window);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Warning: Neither Cursor")).size(), 2);
    EXPECT_EQ(VXCursorStack::cursorStackForWindow(&window)->count(), 0);
    VXCursorStack::pushCursor(QCursor(hand), QStringLiteral("key"), nullptr);

    VXCursorStack::pushCursor(QCursor(hand), QVariant::fromValue(&owner), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    window.show();
    window.close();
    EXPECT_EQ(VXCursorStack::cursorStackForWindow(&window), nullptr);
    VXCursorStack::popCursorForKey(QVariant::fromValue(&owner), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor) << "a pop after the close does nothing";

    auto gone = std::make_unique<QWidget>();
    VXCursorStack::pushCursor(QCursor(hand), QStringLiteral("key"), gone.get());
    const QWidget *address = gone.get();
    gone.reset();
    EXPECT_EQ(VXCursorStack::cursorStackForWindow(address), nullptr) << "a destroyed window is forgotten";
}

TEST(Hints, ChildWindowsUseTheirAncestorsLineAndOlderHintsComeBack)
{
    QWidget document;
    auto *line = new TextField(&document);
    QWidget child(&document, Qt::Window);
    auto controller = VXHintController::addHintConrollerForWindow(&document, line);

    VXHintController::sendHint(QStringLiteral("first"), QStringLiteral("a"), &child);
    VXHintController::sendHint(QStringLiteral("second"), QStringLiteral("b"), &child);
    EXPECT_EQ(line->stringValue(), QStringLiteral("second"));
    VXHintController::sendHint(QStringLiteral("newer a"), QStringLiteral("a"), &document);
    EXPECT_EQ(controller->hints(), QStringList({QStringLiteral("second"), QStringLiteral("newer a")}));

    VXHintController::removeHintForKey(QStringLiteral("b"), &child);
    EXPECT_EQ(line->stringValue(), QStringLiteral("newer a")) << "removing an older hint keeps the line";
    VXHintController::sendHint(QStringLiteral("third"), QStringLiteral("c"), &child);
    VXHintController::removeHintForKey(QStringLiteral("c"), &child);
    EXPECT_EQ(line->stringValue(), QStringLiteral("newer a"));
    VXHintController::removeHintForKey(QStringLiteral("a"), &child);
    EXPECT_EQ(line->stringValue(), QString());

    QWidget stranger;
    EXPECT_EQ(VXHintController::indexOfWindow(&stranger), -1);
    VXHintController::sendHint(QStringLiteral("lost"), QStringLiteral("a"), &stranger);
    EXPECT_TRUE(controller->hints().isEmpty());

    controller->removeHintController();
    EXPECT_EQ(VXHintController::indexOfWindow(&document), -1);
}

TEST(Hints, ANewControllerReplacesTheWindowsEarlierOne)
{
    QWidget document;
    auto *oldLine = new TextField(&document);
    auto *newLine = new TextField(&document);
    auto first = VXHintController::addHintConrollerForWindow(&document, oldLine);
    auto second = VXHintController::addHintConrollerForWindow(&document, newLine);
    EXPECT_EQ(VXHintController::indexOfController(first.get()), -1);
    VXHintController::sendHint(QStringLiteral("hint"), QStringLiteral("k"), &document);
    EXPECT_EQ(newLine->stringValue(), QStringLiteral("hint"));
    EXPECT_EQ(oldLine->stringValue(), QString());
    VXHintController::removeControllerForWindow(&document);
    EXPECT_EQ(VXHintController::indexOfController(second.get()), -1);
}

}  // namespace
