// Runs GoogleTest inside a Qt application object, so that tests can use event loops, timers and
// (in the GUI flavour) widgets. The platform plugin is offscreen unless the caller chose one.
#include <gtest/gtest.h>

#include <QtGlobal>

#ifdef QUORVANTA_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
