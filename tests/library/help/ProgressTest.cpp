/*
 * Tests progress records and the controller that queues them. A task reports one number to its
 * record, which derives status, text, bar and button from it and announces status changes; the
 * controller starts waiting records through their start blocks as slots become free. The
 * controller tests share a fixture that owns the records, keeps the window from opening and
 * restores the defaults and the alert presenter afterwards.
 */
#include "library/foundation/VXAlert.h"
#include "library/help/VXProgress.h"
#include "library/help/VXProgressController.h"
#include "library/help/VXProgressRowView.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::foundation::UserDefaults;

TEST(Progress, EachReportSetsTheStatusAndItsText)
{
    // One number carries both state and amount: here -3 waits, -2.5 has failed, -1.5 is cancelled,
    // 3 is done, and 2.5 runs without a known amount. From 0 to 1 it is a fraction, shown as a
    // rounded percentage: 0.426 gives 42.6 and so "43 %".
    struct Case {
        double progress;
        int status;
        bool indeterminate;
        const char *text;
    };
    for (const Case c : {Case{-3, VXProgress::Waiting, false, "Waiting"}, Case{-2.5, VXProgress::Failed, false, "Failed"},
                         Case{-1.5, VXProgress::Canceled, false, "Canceled"}, Case{0, VXProgress::InProgress, false, "0 %"},
                         Case{0.426, VXProgress::InProgress, false, "43 %"}, Case{2.5, VXProgress::InProgress, true, "In Progress"},
                         Case{3, VXProgress::Done, false, "Done"}}) {
        SCOPED_TRACE(c.progress);
        VXProgress record(QStringLiteral("Movie"));
        // Clears the message a new record starts with, which would otherwise hide the text derived
        // from the report.
        record.setStatusMessage(QString());
        record.setProgress(c.progress);
        EXPECT_EQ(record.status(), c.status);
        EXPECT_EQ(record.indeterminate(), c.indeterminate);
        EXPECT_EQ(record.statusMessage(), QString::fromLatin1(c.text));
    }
}

// A message that is set wins over the derived text, so the record says "Waiting" although its
// status is in progress. Clearing it reveals the text for progress 0.
TEST(Progress, ANewRecordShowsWaitingUntilItsOwnerClearsTheMessage)
{
    VXProgress record;
    EXPECT_EQ(record.status(), VXProgress::InProgress);
    EXPECT_EQ(record.statusMessage(), QStringLiteral("Waiting"));
    record.setStatusMessage(QString());
    EXPECT_EQ(record.statusMessage(), QStringLiteral("0 %"));
}

TEST(Progress, FailedAndCancelledAreFinal)
{
    for (const double final : {-2.0, -1.0}) {
        VXProgress record;
        record.setCancelBlock([] { return true; });
        record.setProgress(final);
        EXPECT_FALSE(record.hasCancelBlock()) << "a finished task has nothing to cancel";
        // After a final report a later one is dropped whole: neither the status nor the stored
        // number changes.
        record.setProgress(3);
        EXPECT_NE(record.status(), VXProgress::Done);
        EXPECT_DOUBLE_EQ(record.progress(), final) << "the later report is not stored";
    }
}

TEST(Progress, TheBarStopsShortOfFullUntilDone)
{
    VXProgress record;
    // 0.99995 lies above the limit of 0.9999 and is cut to it, and so are the numbers between 1
    // and 3, which are no fractions. Only a report of 3 fills the bar.
    for (const double progress : {0.99995, 1.5, 2.9}) {
        record.setProgress(progress);
        EXPECT_LE(record.progressBarValue(), 0.9999);
    }
    record.setProgress(-0.5);
    EXPECT_DOUBLE_EQ(record.progressBarValue(), 0);
    record.setProgress(3);
    EXPECT_DOUBLE_EQ(record.progressBarValue(), 1);
}

TEST(Progress, TheButtonOpensTellsOrCancelsAndIsEnabledOnlyWithSomethingToDo)
{
    VXProgress record;
    record.setProgress(0.5);
    EXPECT_FALSE(record.cancelable()) << "running without a cancel block";
    EXPECT_EQ(record.buttonTitle(), QStringLiteral("\u00D7"));
    bool asked = false;
    // Returning true confirms the cancellation, and the record then becomes Canceled.
    record.setCancelBlock([&] {
        asked = true;
        return true;
    });
    EXPECT_TRUE(record.cancelable());
    record.progressAction();
    EXPECT_TRUE(asked);
    EXPECT_EQ(record.status(), VXProgress::Canceled);

    VXProgress done;
    done.setProgress(3);
    EXPECT_FALSE(done.cancelable());
    // A finished record's button needs something to open, so it is enabled once there is a URL.
    done.setRelatedURL(QUrl(QStringLiteral("https://example.org/movie")));
    EXPECT_TRUE(done.cancelable());
    EXPECT_NE(done.buttonTitle(), QStringLiteral("\u00D7"));

    VXProgress failed;
    failed.setProgress(-2);
    EXPECT_FALSE(failed.cancelable());
    // A failed record's button shows the error, so without a message it has nothing to do.
    failed.setErrorMessage(QStringLiteral("The server is gone"));
    EXPECT_TRUE(failed.cancelable());
    QList<VXAlertRequest> alerts;
    VXSetAlertPresenter([&](const VXAlertRequest &request) {
        alerts.append(request);
        if (request.completion)
            request.completion(0);
    });
    failed.progressAction();
    // Removed at once, as it refers to the local list of alerts.
    VXSetAlertPresenter({});
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("The server is gone"));
    EXPECT_EQ(alerts.first().buttonTitles, QStringList{QStringLiteral("OK")});
}

TEST(Progress, AStatusChangeIsAnnouncedOnce)
{
    VXProgress record;
    int notices = 0;
    auto &centre = platform::foundation::NotificationCenter::defaultCenter();
    const auto token = centre.addObserver(VXProgress::statusDidChangeNotification(), &record,
                                          [&](const platform::foundation::Notification &) { ++notices; });
    // A new record is already in progress, so these reports change its amount and not its status.
    // The report of 3 is the first change of status.
    record.setProgress(0.2);
    record.setProgress(0.4);
    EXPECT_EQ(notices, 0) << "still in progress";
    record.setProgress(3);
    EXPECT_EQ(notices, 1);
    // The observer refers to a local counter, so it is removed before that goes.
    centre.removeObserver(token);
}

// A controller of its own, its window hidden, with the defaults put back afterwards.
class ProgressControllerTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().setBool(false, VXProgressController::showProgressWhenAddingKey()); }
    void TearDown() override
    {
        // Removing the keys, and not writing values, leaves no trace of the test in the defaults.
        // The task limit is cleared too because the tests change it.
        UserDefaults::standard().removeObject(VXProgressController::showProgressWhenAddingKey());
        UserDefaults::standard().removeObject(VXProgressController::maxTasksKey());
        VXSetAlertPresenter({});
    }

    // A queued record whose start block reports that it runs.
    VXProgress *queued(const QString &title, QStringList &started)
    {
        // The fixture owns the record and the controller gets a plain pointer. Holding it by
        // unique_ptr keeps its address when the vector grows.
        records.push_back(std::make_unique<VXProgress>(title));
        VXProgress *record = records.back().get();
        // Marks the record as waiting, so that the controller queues it until a slot is free.
        record->setProgress(-3);
        // Notes the title and reports 0, which turns the record from waiting to running and so
        // takes up a slot. The list is captured by reference and must outlive the block's use.
        record->setStartBlock([record, &started] {
            started.append(record->title());
            record->setProgress(0);
        });
        return record;
    }

    VXProgressController controller;
    std::vector<std::unique_ptr<VXProgress>> records;
};

TEST_F(ProgressControllerTest, OneTaskRunsAtATimeAndTheNextStartsWhenItEnds)
{
    controller.setMaxTasks(1);
    QStringList started;
    VXProgress *first = queued(QStringLiteral("first"), started);
    controller.addProgressStatus(first);
    controller.addProgressStatus(queued(QStringLiteral("second"), started));
    controller.addProgressStatus(queued(QStringLiteral("third"), started));
    controller.addProgressStatus(first);
    EXPECT_EQ(controller.progressStati().size(), 3) << "a listed record is not added twice";
    EXPECT_EQ(started, QStringList{QStringLiteral("first")});
    EXPECT_TRUE(first->activated());
    EXPECT_EQ(first->controller(), &controller);

    // The end of the first task starts the second within this call; no event loop is needed.
    first->setProgress(3);
    EXPECT_EQ(started, QStringList({QStringLiteral("first"), QStringLiteral("second")}));

    controller.setMaxTasks(3);
    // Has the queue looked at again under the new limit, so the third starts. Two are then
    // running, as the finished first takes no slot.
    controller.maxTasksUpdated();
    EXPECT_EQ(started.size(), 3);
    EXPECT_EQ(controller.runningTasks(), 2);

    controller.clean();
    EXPECT_EQ(controller.progressStati().size(), 2) << "the finished one went";
    EXPECT_FALSE(first->activated());
}

TEST_F(ProgressControllerTest, TheTaskLimitIsAtLeastOne)
{
    // With a limit of zero or less no queued task could start, so both values become 1.
    for (const int asked : {0, -4}) {
        controller.setMaxTasks(asked);
        EXPECT_EQ(controller.maxTasks(), 1);
    }
    controller.setMaxTasks(3);
    EXPECT_EQ(controller.maxTasks(), 3);
}

TEST_F(ProgressControllerTest, CancellingAQueuedTaskTakesItOffTheList)
{
    QStringList started;
    controller.setMaxTasks(1);
    controller.addProgressStatus(queued(QStringLiteral("running"), started));
    VXProgress *waiting = queued(QStringLiteral("waiting"), started);
    controller.addProgressStatus(waiting);
    // A task that has not begun leaves the list straight away and gives up its start block, so it
    // cannot be started later.
    waiting->cancel();
    EXPECT_FALSE(controller.progressStati().contains(waiting));
    EXPECT_FALSE(waiting->activated());
    EXPECT_FALSE(waiting->hasStartBlock());
}

TEST_F(ProgressControllerTest, QuittingAsksAndCancelsOnlyRunningTasks)
{
    QList<VXAlertRequest> alerts;
    int answer = 0;
    VXSetAlertPresenter([&](const VXAlertRequest &request) {
        alerts.append(request);
        request.completion(answer);
    });
    EXPECT_TRUE(controller.canQuit()) << "nothing to ask about";
    EXPECT_TRUE(alerts.isEmpty());

    controller.setMaxTasks(1);
    QStringList started;
    VXProgress *running = queued(QStringLiteral("running"), started);
    bool cancelled = false;
    VXProgress *waiting = queued(QStringLiteral("waiting"), started);
    controller.addProgressStatus(running);
    controller.addProgressStatus(waiting);
    // The assignment is also the return value: the block notes the call and agrees to the
    // cancellation.
    running->setCancelBlock([&] { return cancelled = true; });

    // The answer is an index into the button titles: 1 is "Cancel", so quitting is refused and the
    // tasks go on. 0 is "Quit and Cancel Tasks".
    answer = 1;
    EXPECT_FALSE(controller.canQuit());
    ASSERT_EQ(alerts.size(), 1);
    // The count takes in the waiting task as well as the running one.
    EXPECT_EQ(alerts.last().messageText,
              QStringLiteral("You have 2 active tasks. Are you sure you want to quit and cancel all tasks."));
    EXPECT_EQ(alerts.last().buttonTitles, QStringList({QStringLiteral("Quit and Cancel Tasks"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(cancelled);

    answer = 0;
    EXPECT_TRUE(controller.canQuit());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(running->status(), VXProgress::Canceled);
    // Cancelling the running task frees its slot, and the queue moves on as usual. The task
    // started that way is not cancelled in turn.
    EXPECT_EQ(waiting->status(), VXProgress::InProgress) << "the freed slot started the queued task";

    VXProgressController onlyWaiting;
    VXProgress idle;
    // This record has no start block, so it stays waiting, which makes the controller's one active
    // task a queued one.
    idle.setProgress(-3);
    onlyWaiting.addProgressStatus(&idle);
    EXPECT_TRUE(onlyWaiting.canQuit());
    EXPECT_EQ(alerts.last().messageText,
              QStringLiteral("You have an active task. Are you sure you want to quit and cancel the task."));
    EXPECT_EQ(idle.status(), VXProgress::Waiting) << "a queued task is asked about but not cancelled";
    // The record is declared after its controller and so destroyed before it; it is taken off the
    // list first.
    onlyWaiting.removeProgress(&idle);
}

TEST_F(ProgressControllerTest, TheWindowListsEachRecordAndItsButtonsAct)
{
    QWidget *window = controller.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(controller.scrollView());
    QStringList started;
    controller.setMaxTasks(2);
    VXProgress *done = queued(QStringLiteral("done"), started);
    VXProgress *running = queued(QStringLiteral("running"), started);
    controller.addProgressStatus(done);
    controller.addProgressStatus(running);
    done->setProgress(3);
    window->show();
    QCoreApplication::processEvents();

    const QList<VXProgressRowView *> rows = controller.scrollView()->documentView()->findChildren<VXProgressRowView *>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows.first()->button()->isEnabled()) << "done without a result";

    bool cancelled = false;
    running->setCancelBlock([&] { return cancelled = true; });
    // Finds the row by its record and not by its position.
    VXProgressRowView *runningRow = rows.last()->progress() == running ? rows.last() : rows.first();
    ASSERT_TRUE(runningRow->button()->isEnabled());
    QTest::mouseClick(runningRow->button(), Qt::LeftButton);
    EXPECT_TRUE(cancelled);

    // Both records go: one was done, and the click above cancelled the other, which counts as
    // finished too.
    QTest::mouseClick(controller.outlet<QPushButton>(QStringLiteral("cleanButton")), Qt::LeftButton);
    EXPECT_TRUE(controller.progressStati().isEmpty());
    auto *limit = controller.outlet<QSpinBox>(QStringLiteral("maxTasksField"));
    ASSERT_TRUE(limit);
    // Changing the field is enough; the controller takes over the limit without a separate call.
    limit->setValue(4);
    EXPECT_EQ(controller.maxTasks(), 4);
    window->close();
}

}  // namespace
