#pragma once

#include "platform/appkit/ProgressWindow.h"

namespace platform::appkit {

// The window a print shows once its panel is confirmed, while the picture is finished and the
// page is drawn and sent: a moving bar, since how long that takes is not known. The print cannot
// be called back by then, so there is nothing to press, and Escape or the window's close button
// do not hide the window while the work goes on. It blocks the program's other windows, whose
// contents are being printed, and goes when the operation is done.
class PrintProgressWindow : public ProgressWindow {
    Q_OBJECT
public:
    explicit PrintProgressWindow(QWidget *window);
};

}  // namespace platform::appkit
