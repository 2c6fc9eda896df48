// The alerts around an unexpected end and a save: the next start naming the crash report (with
// the documents opened again), and the save panel refusing a name that holds "/".
#include "application/windows/LMCrashNotice.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenSavePanel.h"

#include <QDir>

QWidget *crashReportAlert()
{
    platform::appkit::Alert *alert = LMCrashNotice::alertForReport(
        QDir::homePath() + QStringLiteral("/.local/state/Quorvanta/Crash Reports/crash-2026-12-17-014248-20918.txt"), 2, nullptr);
    alert->adjustSize();
    return alert;
}

QWidget *slashInNameAlert()
{
    platform::appkit::Alert *alert = platform::appkit::OpenSavePanel::slashInNameAlert(
        QStringLiteral("Trip 3/4"), QDir::homePath() + QStringLiteral("/Documents"), nullptr);
    alert->adjustSize();
    return alert;
}
