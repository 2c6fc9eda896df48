#pragma once

class QAbstractButton;
class VXNoteController;

// Hears which button closed a note.
class VXNoteControllerDelegate {
public:
    virtual ~VXNoteControllerDelegate() = default;
    virtual void noteWasClosedByButton(VXNoteController *note, QAbstractButton *button) = 0;
};
