/*
 * Keeps an ordered list of task records, shows one row for each and starts waiting ones while
 * fewer run than the stored maximum allows. Adding a record, a listed record finishing and an edit
 * of the maximum in the window all lead to verifyStarted, where the start blocks are run. A
 * changed list emits progressStatiChanged and then rebuilds the rows, which does nothing until the
 * window has loaded its scroll view. The list holds plain pointers and nothing here deletes a
 * record, so a record must stay alive until removeProgress or clean has taken it out.
 */
#include "library/help/VXProgressController.h"

#include "library/foundation/VXAlert.h"
#include "library/help/HelpInterfaceClasses.h"
#include "library/help/VXProgress.h"
#include "library/help/VXProgressRowView.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

using platform::foundation::UserDefaults;

namespace {

// Clears itself when the controller is destroyed, so the next sharedController call makes a new
// one instead of returning a dangling pointer.
QPointer<VXProgressController> sharedProgress;

// Failure and cancellation count as finished too: they free a slot for a waiting task and let
// clean sweep the record out.
bool isFinished(const VXProgress *progress)
{
    const int status = progress->status();
    return status == VXProgress::Done || status == VXProgress::Failed || status == VXProgress::Canceled;
}

}  // namespace

QString VXProgressController::showProgressWhenAddingKey()
{
    return QStringLiteral("ShowProgressWhenAdding");
}

QString VXProgressController::maxTasksKey()
{
    return QStringLiteral("ProgressMaxTasks");
}

VXProgressController *VXProgressController::sharedController()
{
    // The constructor enters the new object in sharedProgress, so the result of new needs no
    // assignment here.
    if (!sharedProgress)
        new VXProgressController;
    return sharedProgress;
}

VXProgressController::VXProgressController(QObject *parent)
    : VXWindowController(parent)
{
    if (!sharedProgress)
        sharedProgress = this;
    UserDefaults::standard().registerDefaults({{showProgressWhenAddingKey(), true}, {maxTasksKey(), 1}});
    // A task that ends makes room for a queued one.
    m_statusObserver = platform::foundation::NotificationCenter::defaultCenter().addObserver(
        VXProgress::statusDidChangeNotification(), {},
        [this](const platform::foundation::Notification &notification) {
            // The sender may be a record that this controller does not list; the contains check
            // keeps it from starting anything here.
            auto *progress = qobject_cast<VXProgress *>(notification.qobject());
            if (progress && m_progressStati.contains(progress) && isFinished(progress))
                verifyStarted();
        },
        this);
}

VXProgressController::~VXProgressController()
{
    // The observer's block uses this object, so it is withdrawn before the members go.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(m_statusObserver);
}

int VXProgressController::maxTasks() const
{
    return int(UserDefaults::standard().integerForKey(maxTasksKey()));
}

void VXProgressController::setMaxTasks(int count)
{
    // Only stores the number; waiting tasks are looked at again when maxTasksUpdated or
    // verifyStarted runs. A 0 is stored as 1, since with a limit of 0 verifyStarted would start
    // nothing.
    UserDefaults::standard().setInteger(std::max(count, 1), maxTasksKey());
}

int VXProgressController::runningTasks() const
{
    // Counted afresh from the records on each call, so there is no separate counter to keep in
    // step with status changes.
    return int(std::count_if(m_progressStati.begin(), m_progressStati.end(),
                             [](const VXProgress *progress) { return progress->status() == VXProgress::InProgress; }));
}

void VXProgressController::addProgressStatus(VXProgress *progress)
{
    if (!progress || m_progressStati.contains(progress))
        return;
    // The record is set up before it is listed, so slots of progressStatiChanged and the new row
    // already find it with its controller.
    progress->setController(this);
    progress->setActivated(true);
    m_progressStati.append(progress);
    emit progressStatiChanged();
    rebuildRows();
    if (UserDefaults::standard().boolForKey(showProgressWhenAddingKey()))
        showWindow();
    // scrollToEnd looks up the document view when it runs, so a rebuild in the meantime does not
    // leave it with a deleted one.
    platform::foundation::MainQueue::async([this] { scrollToEnd(); }, this);
    // Comes last because the start block may run within this call; by then the record is listed
    // and the rows are rebuilt.
    verifyStarted();
}

void VXProgressController::removeProgress(VXProgress *progress)
{
    // Also covers null and a record that is not listed: nothing is removed, so nothing is
    // signalled.
    if (!m_progressStati.removeOne(progress))
        return;
    progress->setActivated(false);
    emit progressStatiChanged();
    rebuildRows();
}

void VXProgressController::clean()
{
    QList<VXProgress *> kept;
    // The member list is replaced only after the walk, and the kept records stay in their old
    // order.
    for (VXProgress *progress : std::as_const(m_progressStati)) {
        if (isFinished(progress))
            progress->setActivated(false);
        else
            kept.append(progress);
    }
    // Equal sizes mean that no record was finished, so the rows and the listeners are left alone.
    if (kept.size() == m_progressStati.size())
        return;
    m_progressStati = kept;
    emit progressStatiChanged();
    rebuildRows();
}

void VXProgressController::verifyStarted()
{
    // Counted once and then raised by hand, so a task whose status turns to InProgress only later
    // still takes its slot. With a limit of 2, one task running and three waiting, the first
    // waiting one is started, running becomes 2 and the walk ends.
    int running = runningTasks();
    // A start block may add or remove records: walk a copy.
    const QList<VXProgress *> records = m_progressStati;
    for (VXProgress *progress : records) {
        if (running >= maxTasks())
            break;
        // The status is read at this moment, not when the copy was made, so a record that has left
        // Waiting meanwhile is not started again. A waiting record without a start block is passed
        // over and takes no slot.
        if (progress->status() == VXProgress::Waiting && progress->hasStartBlock()) {
            const VXProgress::StartBlock start = progress->startBlock();
            start();
            ++running;
        }
    }
}

bool VXProgressController::canQuit()
{
    // Waiting tasks count as well, so the question comes up even when nothing is running yet.
    const auto active = std::count_if(m_progressStati.begin(), m_progressStati.end(), [](const VXProgress *progress) {
        return progress->status() == VXProgress::Waiting || progress->status() == VXProgress::InProgress;
    });
    if (active == 0)
        return true;
    if (!isVisible())
        showWindow();
    VXAlertRequest request;
    request.messageText =
        active == 1 ? QStringLiteral("You have an active task. Are you sure you want to quit and cancel the task.")
                    : QStringLiteral("You have %1 active tasks. Are you sure you want to quit and cancel all tasks.")
                          .arg(active);
    request.buttonTitles = {QStringLiteral("Quit and Cancel Tasks"), QStringLiteral("Cancel")};
    // 0 is the index of the first button title, the one that quits; any other result keeps the
    // program open.
    if (VXRunModalAlert(request) != 0)
        return false;
    const QList<VXProgress *> records = m_progressStati;
    for (VXProgress *progress : records) {
        if (progress->status() == VXProgress::InProgress)
            progress->cancel();
    }
    return true;
}

void VXProgressController::loadWindow()
{
    registerHelpInterfaceClasses();
    VXWindowController::loadWindow();
}

void VXProgressController::windowDidLoad()
{
    m_scrollView = outlet<platform::controls::ScrollView>(QStringLiteral("scrollView"));
    if (auto *clean = outlet<QPushButton>(QStringLiteral("cleanButton")))
        connect(clean, &QPushButton::clicked, this, &VXProgressController::clean);
    if (auto *field = outlet<QSpinBox>(QStringLiteral("maxTasksField"))) {
        // Set before the signal is connected, so filling in the stored value does not write it
        // back or start tasks.
        field->setValue(maxTasks());
        connect(field, &QSpinBox::valueChanged, this, [this](int count) {
            setMaxTasks(count);
            maxTasksUpdated();
        });
    }
    // Records added before the window was loaded got no rows, because rebuildRows returned early;
    // they get them now.
    rebuildRows();
}

void VXProgressController::rebuildRows()
{
    if (!m_scrollView)
        return;
    auto *document = new QWidget;
    const int width = m_scrollView->contentView()->width();
    int y = 0;
    for (VXProgress *progress : std::as_const(m_progressStati)) {
        // Each row is a child of the document and is deleted with it. Three records sit at y 0, 54
        // and 108, and the document becomes 162 high.
        auto *row = new VXProgressRowView(progress, document);
        row->setGeometry(0, y, width, VXProgressRowView::rowHeight);
        y += VXProgressRowView::rowHeight;
    }
    document->resize(width, y);
    // The new document is installed before the old one is deleted, so the scroll view is not left
    // showing a deleted widget.
    QWidget *old = m_scrollView->documentView();
    m_scrollView->setDocumentView(document);
    delete old;
}

void VXProgressController::scrollToEnd()
{
    if (!m_scrollView || !m_scrollView->documentView())
        return;
    platform::controls::ClipView *clip = m_scrollView->contentView();
    // Ten rows are 540 high; with 200 visible the origin goes to 340. Two rows give 108 - 200 =
    // -92, which is raised to 0 below so that a short list stays at the top.
    const double end = m_scrollView->documentView()->height() - m_scrollView->documentVisibleRect().height();
    platform::controls::AnimationContext::runAnimationGroup([&](platform::controls::AnimationContext &) {
        platform::controls::Animator(clip).setBoundsOrigin({clip->boundsOrigin().x(), std::max(0.0, end)});
    });
}
