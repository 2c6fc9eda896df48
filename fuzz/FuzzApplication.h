#pragma once

// The application object the code under a fuzz target needs, made once before the first input
// (from LLVMFuzzerInitialize) on the offscreen platform: a QCoreApplication for work posted to
// the main queue, a QGuiApplication for text (fonts come from the platform), a QApplication for
// widgets. Without it Qt aborts at the first text or widget, and that code is never fuzzed.

#include <QtGlobal>

namespace fuzz {

template <typename Application>
void makeApplication(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static Application application(*argc, *argv);
}

}  // namespace fuzz
