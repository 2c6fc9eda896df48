#pragma once

#include <QObject>

namespace platform::controls {

// Where the keyboard goes, a person sees it, for the whole program: a control Tab (or an arrow)
// comes to inside a scroll view is scrolled into sight; a window that opens, and a control given
// the keyboard by keys or by the program, show it as Tab would (the window is marked as one whose
// keyboard moved by keys, which the style needs to draw focus frames); and a scrolling view, which
// the style draws without a frame, gets a ring (KeyboardRing) while it has the keyboard.
class KeyboardSight : public QObject {
public:
    // Once for each application object, which owns it; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardSight();
};

}  // namespace platform::controls
