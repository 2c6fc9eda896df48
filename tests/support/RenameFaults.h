#pragma once

#include <QString>

#include <optional>
#include <set>

// The C library's rename() and renameat2() stand in for themselves in the test programs that link
// this, so that a test can play a file system without the swap of two items in one step, a disk
// that refuses chosen renames, or a process that dies between two renames. Without a plan they
// only pass on to the kernel. A plan is meant for a child process of its own (see
// plannedForThisProcess()): it applies to the renames of the process inside one folder, the C
// library's own and Qt's included, counted from 1 as they are made.
namespace testsupport {

struct RenamePlan {
    // The folder whose renames (from or to a path inside it) are counted and may fail; the
    // others, of settings written meanwhile say, pass. Empty: every rename.
    QString folder;
    // renameat2() fails with EINVAL, as on a file system without RENAME_EXCHANGE and
    // RENAME_NOREPLACE; the callers then fall back on rename().
    bool swapUnavailable = false;
    // The numbers of the renames that fail with EIO.
    std::set<int> failing;
    // Every rename from this one on fails with EIO (0: none).
    int failingFrom = 0;
    // At this rename, before it happens, the process writes "stopped at rename <n>" on its
    // standard output and waits for its parent to kill it (0: never).
    int stopAt = 0;
    // At this rename, before it happens, the process kills itself (0: never).
    int killAt = 0;
};

// Replaces the plan and counts the renames from zero again.
void setRenamePlan(const RenamePlan &plan);
// The renames made since the plan was set, those that failed included.
int renamesMade();

// The plan as one line for a child's environment, and back; none for a line that is no plan.
QString renamePlanText(const RenamePlan &plan);
std::optional<RenamePlan> renamePlanFromText(const QString &text);
// The environment variable that carries a child's plan.
inline const char *const renamePlanVariable = "QUORVANTA_TEST_RENAME_PLAN";
// The plan the environment gives this process, set; false when it gives none.
bool plannedForThisProcess();

}  // namespace testsupport
