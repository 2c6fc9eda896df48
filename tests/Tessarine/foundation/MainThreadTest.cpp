#include "Tessarine/foundation/MainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Tessarine;

namespace {

// Runs the work on a new thread while the main thread keeps its event loop turning.
void runInBackground(const std::function<void()> &work)
{
    std::atomic<bool> finished = false;
    QThread *thread = QThread::create([&] {
        work();
        finished = true;
    });
    thread->start();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread->wait();
    delete thread;
}

TEST(MainThread, OnTheMainThreadEveryFormRunsAtOnce)
{
    bool ran = false;
    performOnMain([&] { ran = true; });
    EXPECT_TRUE(ran);
    ran = false;
    performSyncOnMain([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(evaluateOnMain([] { return 7; }), 7);
    EXPECT_EQ(valueFromMain([] { return QString("main"); }), "main");
}

TEST(MainThread, PerformOnMainFromABackgroundThreadReturnsBeforeTheWorkRuns)
{
    std::atomic<bool> ran = false;
    std::atomic<bool> ranBeforeReturn = true;
    QThread *ranOn = nullptr;
    QThread *thread = QThread::create([&] {
        performOnMain([&] {
            ranOn = QThread::currentThread();
            ran = true;
        });
        ranBeforeReturn = ran.load();
    });
    thread->start();
    thread->wait();   // the main thread turns no events meanwhile, so the work cannot have run
    delete thread;
    EXPECT_FALSE(ranBeforeReturn);
    while (!ran)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(MainThread, WaitingFormsRunOnTheMainThreadAndHandBackTheValue)
{
    QThread *const mainThread = QCoreApplication::instance()->thread();
    QThread *evaluatedOn = nullptr;
    QThread *expressionOn = nullptr;
    QThread *performedOn = nullptr;
    int value = 0;
    QString expression;
    runInBackground([&] {
        value = evaluateOnMain([&] {
            evaluatedOn = QThread::currentThread();
            return 42;
        });
        expression = valueFromMain([&] {
            expressionOn = QThread::currentThread();
            return QString("computed");
        });
        performSyncOnMain([&] { performedOn = QThread::currentThread(); });
    });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(expression, "computed");
    EXPECT_EQ(evaluatedOn, mainThread);
    EXPECT_EQ(expressionOn, mainThread);
    EXPECT_EQ(performedOn, mainThread);
}

}  // namespace
