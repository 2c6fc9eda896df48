#pragma once

#include <QObject>

namespace platform::controls {

// Where the keyboard goes, a person sees it, for the whole program: a control Tab (or an arrow)
// comes to inside a scroll view is scrolled into sight; a control given the keyboard otherwise
// than by a click shows it as if Tab had brought it (its window is marked as moved by keys, which
// the style needs to draw the control's focus frame); and a scrolling view, which the style draws
// without one, gets a ring (KeyboardRing) while it has the keyboard.
class KeyboardSight : public QObject {
public:
    // Once for the program; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardSight();
};

}  // namespace platform::controls
