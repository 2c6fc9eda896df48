// The window a print shows once its panel is confirmed, while the picture is finished and sent.
#include "platform/appkit/PrintProgressWindow.h"

QWidget *printProgress()
{
    auto *window = new platform::appkit::PrintProgressWindow(nullptr);
    // Not modal here: the screenshot program shows its pages side by side.
    window->setWindowModality(Qt::NonModal);
    return window;
}
