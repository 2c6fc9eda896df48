#include "library/foundation/VXSystemInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gpu/Device.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>

#include <sys/utsname.h>
#include <unistd.h>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::UserDefaults;

namespace {

const QString feedbackAddressKey = QStringLiteral("VXFeedbackAddress");
const QString defaultFeedbackAddress = QStringLiteral("feedback@quorvanta.org");

struct utsname systemName()
{
    struct utsname name {};
    uname(&name);
    return name;
}

// Callers ask with the release numbers of the desktop system the application was first made for
// (10.10 and the like), to learn whether a platform service exists. The kernel's numbers mean
// nothing on that scale; every service this build relies on is provided on any Linux it runs on,
// so the running system counts as the oldest release the application supports.
const QVersionNumber &runningVersion()
{
    static const QVersionNumber oldestSupportedRelease(11, 0, 0);
    return oldestSupportedRelease;
}

QString readTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Device-tree values end in a NUL.
    return QString::fromUtf8(file.readAll()).remove(QChar(0)).trimmed();
}

QString operatingSystemText()
{
    const struct utsname name = systemName();
    const QString kernel = QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(name.sysname),
                                                      QString::fromLocal8Bit(name.release));
    QString distribution;
    for (const QString &line : readTrimmed(QStringLiteral("/etc/os-release")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PRETTY_NAME=")))
            distribution = line.mid(12).remove(QLatin1Char('"'));
    }
    return distribution.isEmpty() ? kernel : QStringLiteral("%1 (%2)").arg(distribution, kernel);
}

quint64 physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
}

QString graphicsLines()
{
    platform::gpu::Device *device = platform::gpu::Device::shared();
    const QString renderer = device ? device->description() : QString();
    // Video memory is not offered through EGL; a software renderer counts as no acceleration.
    const bool accelerated = !renderer.isEmpty() && !device->isSoftwareRasteriser();
    QString lines = QStringLiteral("Accelerated: %1\nVRAM: %2\nRenderers: %3")
                        .arg(accelerated ? 1 : 0)
                        .arg(0)
                        .arg(accelerated ? 1 : 0);
    if (!renderer.isEmpty())
        lines += QStringLiteral("\nRenderer: ") + renderer;
    return lines;
}

// The characters allowed in a URL query stay as they are, except those that separate a
// mailto header from the next ('&', '=', '?'): left bare they would cut the text short.
QString encodedForMail(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$'()*+,;:@/"));
}

}  // namespace

bool VXVersionIsAtLeast(const QVersionNumber &running, int major, int minor, int patch)
{
    return QVersionNumber::compare(running.normalized(), QVersionNumber(major, minor, patch).normalized()) >= 0;
}

bool VXSystemVersionIsAtLeast(int major, int minor, int patch)
{
    return VXVersionIsAtLeast(runningVersion(), major, minor, patch);
}

QString VXSystemInfo::appName()
{
    return QCoreApplication::applicationName();
}

QString VXSystemInfo::bundleName()
{
    const QString name = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    return name.isEmpty() ? appName() : name;
}

QString VXSystemInfo::appVersion()
{
    // Without a version in the bundle's information, the one the program states at start-up.
    const QString version = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
    return version.isEmpty() ? QCoreApplication::applicationVersion() : version;
}

QString VXSystemInfo::shortAppVersion()
{
    return Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString();
}

QString VXSystemInfo::fullAppVersion()
{
    return QStringLiteral("%1 (%2)").arg(appVersion(), shortAppVersion());
}

std::optional<QString> VXSystemInfo::modelIdentifier()
{
    for (const QString &path : {QStringLiteral("/sys/devices/virtual/dmi/id/product_name"),
                                QStringLiteral("/sys/firmware/devicetree/base/model")}) {
        const QString model = readTrimmed(path);
        if (!model.isEmpty())
            return model;
    }
    return std::nullopt;
}

QString VXSystemInfo::systemReport()
{
    return QStringLiteral("%1 %2\nOS Version: %3\nDevice: %4\nProcessors: %5\nTotal RAM: %6\n%7\n")
        .arg(appName(), appVersion(), operatingSystemText(), modelIdentifier().value_or(QStringLiteral("Unknown")))
        .arg(qint64(sysconf(_SC_NPROCESSORS_ONLN)))
        .arg(physicalMemory())
        .arg(graphicsLines());
}

QString VXSystemInfo::feedbackAddress()
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.registerDefaults({{feedbackAddressKey, defaultFeedbackAddress}});
    return defaults.stringForKey(feedbackAddressKey);
}

void VXSystemInfo::sendFeedbackTo(const QString &address)
{
    sendFeedbackTo(address, QStringLiteral("%1 %2 Feedback").arg(appName(), fullAppVersion()),
                   QStringLiteral("We are constantly improving our products. Your feedback is precious. Help us improve."));
}

void VXSystemInfo::sendFeedbackTo(const QString &address, const QString &subject, const QString &body)
{
    if (!QDesktopServices::openUrl(feedbackMailUrl(address, subject, body)))
        Log::warning(QStringLiteral("no mail program opened the feedback mail to ") + address);
}

QUrl VXSystemInfo::feedbackMailUrl(const QString &address, const QString &subject, const QString &body)
{
    return mailUrl(address, subject, QStringLiteral("%1\n\n%2").arg(body, systemReport()));
}

QUrl VXSystemInfo::mailUrl(const QString &address, const QString &subject, const QString &body)
{
    return QUrl(QStringLiteral("mailto:%1?SUBJECT=%2&BODY=%3")
                    .arg(encodedForMail(address), encodedForMail(subject), encodedForMail(body)),
                QUrl::StrictMode);
}
