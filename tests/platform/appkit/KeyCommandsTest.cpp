#include "platform/appkit/KeyCommands.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

using namespace platform::appkit;

TEST(KeyCommandsTest, KeysMapToCommandNames)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *command;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, "moveLeft:"},
        {Qt::Key_Right, Qt::NoModifier, "moveRight:"},
        {Qt::Key_Up, Qt::NoModifier, "moveUp:"},
        {Qt::Key_Down, Qt::NoModifier, "moveDown:"},
        {Qt::Key_Left, Qt::ShiftModifier, "moveLeftAndModifySelection:"},
        {Qt::Key_Right, Qt::ControlModifier, "moveWordRight:"},
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, "moveWordLeftAndModifySelection:"},
        {Qt::Key_Backspace, Qt::NoModifier, "deleteBackward:"},
        {Qt::Key_Delete, Qt::NoModifier, "deleteForward:"},
        {Qt::Key_Return, Qt::NoModifier, "insertNewline:"},
        {Qt::Key_Enter, Qt::KeypadModifier, "insertNewline:"},
        {Qt::Key_Escape, Qt::NoModifier, "cancelOperation:"},
        {Qt::Key_Tab, Qt::NoModifier, "insertTab:"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "insertBacktab:"},
        {Qt::Key_A, Qt::NoModifier, ""},
        {Qt::Key_Space, Qt::NoModifier, ""},
    };
    for (const Case &test : cases) {
        const QKeyEvent event(QEvent::KeyPress, test.key, test.modifiers);
        EXPECT_EQ(KeyCommands::commandForEvent(event), QString::fromLatin1(test.command))
            << "key " << test.key << " modifiers " << int(test.modifiers);
    }
}
