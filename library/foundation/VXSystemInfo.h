#pragma once

#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <optional>

// Whether the running system is at least major.minor.patch, in the release numbers of the desktop
// system the application was first made for; any Linux counts as its release 11.0.0, the oldest
// the application supports.
bool VXSystemVersionIsAtLeast(int major, int minor, int patch);
// The same comparison against a given running version (missing parts count as 0).
bool VXVersionIsAtLeast(const QVersionNumber &running, int major, int minor, int patch);

// The application's name and versions, the machine, and the feedback mail.
class VXSystemInfo {
public:
    VXSystemInfo() = delete;

    static QString appName();
    // The main bundle's "CFBundleName", or appName() when it names none.
    static QString bundleName();
    // The main bundle's "CFBundleShortVersionString".
    static QString appVersion();
    // The main bundle's "CFBundleVersion": the build number.
    static QString shortAppVersion();
    // "<appVersion> (<shortAppVersion>)".
    static QString fullAppVersion();
    // The machine's model as the firmware names it; none when it gives none.
    static std::optional<QString> modelIdentifier();

    // The report added to feedback mails: application, system, machine and graphics lines.
    static QString systemReport();

    // The address feedback goes to: the user default "VXFeedbackAddress".
    static QString feedbackAddress();

    // Opens a new mail in the user's mail program with the standard subject and body.
    static void sendFeedbackTo(const QString &address);
    static void sendFeedbackTo(const QString &address, const QString &subject, const QString &body);
    // The "mailto:" URL sendFeedbackTo opens; the body is followed by the system report.
    static QUrl feedbackMailUrl(const QString &address, const QString &subject, const QString &body);
    // A "mailto:" URL with the subject and body as they stand. Each part is encoded whole, "&",
    // "=", "?" and "#" included, so that none of them cuts the mail short.
    static QUrl mailUrl(const QString &address, const QString &subject, const QString &body);
};
