#include "RenameFaults.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Renames run on the save threads: the plan is read under the lock, the count is atomic.
std::mutex planLock;
RenamePlan &currentPlan()
{
    static RenamePlan plan;
    return plan;
}
std::atomic<int> renameCount{0};
std::atomic<bool> swapUnavailable{false};

enum class Fate { Proceed, Fail };

bool inside(const char *path, const QByteArray &folder)
{
    return folder.isEmpty() || (QByteArray(path).startsWith(folder) && path[folder.size()] == '/');
}

Fate fateOfRename(const char *from, const char *to)
{
    RenamePlan plan;
    {
        std::lock_guard guard(planLock);
        plan = currentPlan();
    }
    const QByteArray folder = QFile::encodeName(plan.folder);
    if (!inside(from, folder) && !inside(to, folder))
        return Fate::Proceed;
    const int number = ++renameCount;
    if (number == plan.killAt)
        ::raise(SIGKILL);
    if (number == plan.stopAt) {
        std::printf("stopped at rename %d\n", number);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (plan.failing.count(number) || (plan.failingFrom > 0 && number >= plan.failingFrom))
        return Fate::Fail;
    return Fate::Proceed;
}

}  // namespace

void setRenamePlan(const RenamePlan &plan)
{
    std::lock_guard guard(planLock);
    currentPlan() = plan;
    swapUnavailable = plan.swapUnavailable;
    renameCount = 0;
}

int renamesMade()
{
    return renameCount;
}

QString renamePlanText(const RenamePlan &plan)
{
    QStringList failing;
    for (const int number : plan.failing)
        failing.append(QString::number(number));
    return QStringLiteral("swap=%1;fail=%2;failfrom=%3;stop=%4;kill=%5;folder=%6")
        .arg(plan.swapUnavailable ? QStringLiteral("off") : QStringLiteral("on"), failing.join(QLatin1Char(',')))
        .arg(plan.failingFrom)
        .arg(plan.stopAt)
        .arg(plan.killAt)
        .arg(plan.folder);
}

std::optional<RenamePlan> renamePlanFromText(const QString &text)
{
    RenamePlan plan;
    int fields = 0;
    for (const QString &field : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        ++fields;
        if (name == QLatin1String("swap"))
            plan.swapUnavailable = value == QLatin1String("off");
        else if (name == QLatin1String("fail"))
            for (const QString &number : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                plan.failing.insert(number.toInt());
        else if (name == QLatin1String("failfrom"))
            plan.failingFrom = value.toInt();
        else if (name == QLatin1String("stop"))
            plan.stopAt = value.toInt();
        else if (name == QLatin1String("kill"))
            plan.killAt = value.toInt();
        else if (name == QLatin1String("folder"))
            plan.folder = value;
        else
            return std::nullopt;
    }
    if (fields == 0)
        return std::nullopt;
    return plan;
}

bool plannedForThisProcess()
{
    const std::optional<RenamePlan> plan = renamePlanFromText(qEnvironmentVariable(renamePlanVariable));
    if (!plan)
        return false;
    setRenamePlan(*plan);
    return true;
}

}  // namespace testsupport

// The stand-ins. They call the kernel directly: the C library's own would call back here.
extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    if (testsupport::swapUnavailable) {
        errno = EINVAL;
        return -1;
    }
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (testsupport::fateOfRename(from, to) == testsupport::Fate::Fail) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}
