#pragma once

#include <QApplication>

namespace benchapplication {

// The one application of a benchmark program, made on first use under the given name; on the
// offscreen platform unless QT_QPA_PLATFORM names another. It is never destroyed: as a static it
// went among the exit handlers after Qt's per-thread storage, and its windows' destruction
// crashed the program once its results were written.
inline QApplication &offscreenApplication(const char *name)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static auto *app = new QApplication(argc, argv);
    return *app;
}

}  // namespace benchapplication
