#pragma once

#include <QObject>

class QAbstractButton;

namespace platform::controls {

// Return and Enter press the button anywhere in its window, as a dialog's default button: when
// the button has the keyboard, and when a control has it that takes no Return itself (a picture
// grid, a scrolled description). Outside a dialog a standard button answers Space alone. Owned
// by the button.
class ReturnPresses : public QObject {
    Q_OBJECT
public:
    explicit ReturnPresses(QAbstractButton &button);
};

}  // namespace platform::controls
