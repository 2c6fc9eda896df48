#include "application/windows/LMCrashNotice.h"

#include "library/resources/LocalizedText.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/CrashReport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

using platform::foundation::CrashReport;

namespace LMCrashNotice {

void tellOfUntoldReports(int reopenedDocuments)
{
    const QStringList reports = CrashReport::untoldReports();
    if (reports.isEmpty())
        return;
    const QString newest = reports.last();
    // Over the window in front, unless that one was closed already (and is about to go). A window
    // owns the alert too and may still go while the alert waits, taking the alert with it: only
    // an alert still there is freed here.
    QWidget *front = QApplication::activeWindow();
    if (front && !front->isVisible())
        front = nullptr;
    const QPointer<platform::appkit::Alert> alert = alertForReport(newest, reopenedDocuments, front);
    const int answer = alert->runModal();
    delete alert.data();
    // Told once, whatever the answer: the next start does not ask again.
    for (const QString &report : reports)
        CrashReport::markTold(report);
    if (answer == platform::appkit::Alert::firstButton + 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(newest).absolutePath()));
}

platform::appkit::Alert *alertForReport(const QString &report, int reopenedDocuments, QWidget *parent)
{
    QString text = QVXExtension::localized(QStringLiteral("A report of what happened was saved as “%1”. Sending it to us helps us mend the fault."))
                       .arg(report);
    if (reopenedDocuments > 0)
        text += QLatin1Char(' ') + QVXExtension::localized(QStringLiteral("The documents that were not saved are open again."));
    auto *alert = new platform::appkit::Alert(parent);
    alert->setMessageText(QVXExtension::localized(QStringLiteral("Quorvanta ended unexpectedly.")));
    alert->setInformativeText(text);
    const QString ok = QVXExtension::localized(QStringLiteral("OK"));
    alert->addButton(ok);
    alert->setCancelTitle(ok);
    alert->addButton(QVXExtension::localized(QStringLiteral("Show in Folder")));
    return alert;
}

}  // namespace LMCrashNotice
