#pragma once

// The application object the code under a fuzz target needs, made once before the first input
// (from LLVMFuzzerInitialize) on the offscreen platform: a QCoreApplication for work posted to
// the main queue, a QGuiApplication for text (fonts come from the platform), a QApplication for
// widgets. Without it Qt aborts at the first text or widget, and that code is never fuzzed.

#include "fuzz/RunFolder.h"

#include <QtGlobal>

namespace fuzz {

// Also keeps the run's writes in its own folder (RunFolder.h), before the application looks up
// the user's folders.
template <typename Application>
void makeApplication(int *argc, char ***argv)
{
    keepWritesInRunFolder();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the fuzzer ends with exit(), and an application destroyed among the exit
    // handlers runs after Qt's own globals made since (the font cache's thread storage) are gone.
    static Application *application = new Application(*argc, *argv);
    Q_UNUSED(application);
}

}  // namespace fuzz
