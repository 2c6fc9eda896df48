#include "platform/appkit/KeyCommands.h"

#include <QKeyEvent>

namespace platform::appkit::KeyCommands {

namespace {

struct Binding {
    int key;
    const char *plain;
    const char *withShift;  // extends the selection
    const char *withWord;   // Control or Alt: by words, or to the ends of the document
    const char *withWordAndShift;
};

const Binding bindings[] = {
    {Qt::Key_Left, "moveLeft:", "moveLeftAndModifySelection:", "moveWordLeft:", "moveWordLeftAndModifySelection:"},
    {Qt::Key_Right, "moveRight:", "moveRightAndModifySelection:", "moveWordRight:", "moveWordRightAndModifySelection:"},
    {Qt::Key_Up, "moveUp:", "moveUpAndModifySelection:", "moveToBeginningOfDocument:", "moveToBeginningOfDocumentAndModifySelection:"},
    {Qt::Key_Down, "moveDown:", "moveDownAndModifySelection:", "moveToEndOfDocument:", "moveToEndOfDocumentAndModifySelection:"},
    {Qt::Key_Home, "moveToBeginningOfLine:", "moveToBeginningOfLineAndModifySelection:", "moveToBeginningOfDocument:", "moveToBeginningOfDocumentAndModifySelection:"},
    {Qt::Key_End, "moveToEndOfLine:", "moveToEndOfLineAndModifySelection:", "moveToEndOfDocument:", "moveToEndOfDocumentAndModifySelection:"},
    {Qt::Key_PageUp, "scrollPageUp:", "pageUpAndModifySelection:", "scrollPageUp:", "pageUpAndModifySelection:"},
    {Qt::Key_PageDown, "scrollPageDown:", "pageDownAndModifySelection:", "scrollPageDown:", "pageDownAndModifySelection:"},
    {Qt::Key_Backspace, "deleteBackward:", "deleteBackward:", "deleteWordBackward:", "deleteWordBackward:"},
    {Qt::Key_Delete, "deleteForward:", "deleteForward:", "deleteWordForward:", "deleteWordForward:"},
    {Qt::Key_Return, "insertNewline:", "insertNewline:", "insertNewline:", "insertNewline:"},
    {Qt::Key_Enter, "insertNewline:", "insertNewline:", "insertNewline:", "insertNewline:"},
    {Qt::Key_Tab, "insertTab:", "insertBacktab:", "insertTab:", "insertBacktab:"},
    {Qt::Key_Backtab, "insertBacktab:", "insertBacktab:", "insertBacktab:", "insertBacktab:"},
    {Qt::Key_Escape, "cancelOperation:", "cancelOperation:", "cancelOperation:", "cancelOperation:"},
};

}  // namespace

QString commandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    for (const Binding &binding : bindings) {
        if (binding.key != key)
            continue;
        const bool shift = modifiers.testFlag(Qt::ShiftModifier);
        const bool word = modifiers & (Qt::ControlModifier | Qt::AltModifier);
        const char *name = word ? (shift ? binding.withWordAndShift : binding.withWord)
                                : (shift ? binding.withShift : binding.plain);
        return QString::fromLatin1(name);
    }
    return {};
}

QString commandForEvent(const QKeyEvent &event)
{
    // The keypad flag does not change what arrows and Enter mean.
    return commandForKey(event.key(), event.modifiers() & ~Qt::KeypadModifier);
}

}  // namespace platform::appkit::KeyCommands
