#pragma once

class QString;
class QWidget;

namespace platform::appkit {
class Alert;
}

// Tells the person, once, of the report an unexpected end of an earlier run left: an alert
// names the newest report's path and offers to show its folder. Every report it names, and any
// older one, is then marked told (platform::foundation::CrashReport).
namespace LMCrashNotice {

// `reopenedDocuments`: how many unsaved documents of that run are open again, which the alert
// says. Nothing happens when there is no report to tell of.
void tellOfUntoldReports(int reopenedDocuments);

// The alert naming the report: "OK" first, then "Show in Folder".
platform::appkit::Alert *alertForReport(const QString &report, int reopenedDocuments, QWidget *parent);

}  // namespace LMCrashNotice
