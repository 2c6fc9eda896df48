// Runs GoogleTest inside a Qt application object, so that tests can use event loops, timers and
// (in the GUI flavour) widgets. The platform plugin is offscreen unless the caller chose one, and
// the per-user folders (settings, data, cache) point into a temporary folder, so no test reads or
// writes the real user's files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#ifdef QUORVANTA_TEST_GUI
#include <QApplication>
#include <QTest>
#include <QWidget>
using TestApplication = QApplication;

// QTest's click with a modifier ends on the modifier's release, which reports the modifier still
// held, so the application goes on believing Shift (or Control) is down: the next test would see
// slow-motion animations or extended selections it never asked for. Each test starts with no key
// held, as a person's next key or click tells the application.
class NoKeyHeldAtStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Shift, Qt::NoModifier);
    }
};
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// A test program whose module registers classes at start-up defines this to do the same, once
// the application object exists.
void registerModuleForTests() __attribute__((weak));

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userFolders;
    if (!userFolders.isValid())
        return 2;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (userFolders.path() + QLatin1Char('/') + QLatin1String(variable)).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication application(argc, argv);
    if (registerModuleForTests)
        registerModuleForTests();
#ifdef QUORVANTA_TEST_GUI
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoKeyHeldAtStart);
#endif
    return RUN_ALL_TESTS();
}
