// The application tests run in the program's own style, which the program sets at start-up.
#include "platform/controls/AccessKeyStyle.h"

#include <QApplication>

void registerModuleForTests()
{
    QApplication::setStyle(new platform::controls::AccessKeyStyle);
}
