/*
 * Carries out the export panel's desktop tasks on Linux: finding and starting programs that open
 * JPEG files, setting the desktop picture and sharing a picture. Programs come from the .desktop
 * files, which are parsed into key and value pairs, turned into argument lists and kept under
 * their names. The desktop picture goes through the D-Bus portal first and through gsettings
 * second. Sharing uses the clipboard, xdg-email or the portal. Operations that can fail return
 * false or nullopt and put the reason in the caller's error text.
 */
#include "application/export/LMLinuxDesktopServices.h"

#include "application/export/LMPortalRequest.h"

#include "library/resources/LocalizedText.h"

#include "platform/foundation/ErrorText.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using platform::foundation::setError;

namespace {

// Runs a program to its end with an argument list; its output, or none when it failed.
std::optional<QString> runProgram(const QString &program, const QStringList &arguments)
{
    // Blocks the caller for up to five seconds while waiting for the program to finish. A program
    // that is missing, too slow, crashed or ended with a non-zero code gives nullopt. Success
    // without output gives an empty string, which still counts as a value; gsettings set relies on
    // that.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    // Trimming drops the final newline, which would otherwise spoil the exact comparisons made
    // with this output.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList applicationFolders()
{
    // Qt lists the user's own folder before the system ones, and jpegApplications() relies on that
    // order to let a user's entry win.
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// Waits for the reply to the method call and no longer. True means the portal accepted the
// request, not that the user or a program has finished with it.
bool callPortal(const QDBusConnection &bus, const QString &interface, const QString &method, const QList<QVariant> &arguments,
                QString *error)
{
    QDBusInterface portal(LMPortalRequest::service, LMPortalRequest::path, interface, bus);
    if (!portal.isValid()) {
        setError(error, portal.lastError().message());
        return false;
    }
    const QDBusMessage reply = portal.callWithArgumentList(QDBus::Block, method, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        setError(error, reply.errorMessage());
        return false;
    }
    return true;
}

}  // namespace

// Reads the main group of a .desktop file. The map is empty when the file cannot be opened or its
// Type is not Application, so callers need no separate error check.
QMap<QString, QString> LMLinuxDesktopServices::readDesktopEntry(const QString &path)
{
    QFile file(path);
    QMap<QString, QString> values;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            mainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them. A line that
        // starts with one has no key and is skipped. Translated keys such as Name[de] stay
        // separate from Name.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (mainGroup && equals > 0 && !line.startsWith(QLatin1Char('#')))
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (values.value(QStringLiteral("Type")) != QStringLiteral("Application"))
        values.clear();
    return values;
}

// Splits an Exec value into a program and its arguments, with "%f" marking the file's place. The
// value "/opt/my viewer/run" --open %U, with the path in quotes, becomes three items: /opt/my
// viewer/run, --open and %f.
QStringList LMLinuxDesktopServices::commandFromExec(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from a mere gap: a pair of quotes sets it and yields an empty
    // argument, while several spaces in a row yield none.
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Inside quotes a backslash takes the next character literally, so an escaped quote does
        // not end the argument.
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (c.isSpace() && !quoted) {
            if (started)
                arguments.append(current);
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments.append(current);
    QStringList command;
    for (const QString &argument : std::as_const(arguments)) {
        static const QStringList fileCodes = {QStringLiteral("%f"), QStringLiteral("%F"), QStringLiteral("%u"),
                                              QStringLiteral("%U")};
        // The four file and URL codes all become "%f", as one local file is passed. Other lone
        // codes, such as %i or %c, are dropped, and a doubled percent sign within a longer
        // argument becomes a single one: 100%% turns into 100%.
        if (fileCodes.contains(argument))
            command.append(QStringLiteral("%f"));
        else if (argument.size() == 2 && argument.startsWith(QLatin1Char('%')))
            continue;
        else
            command.append(QString(argument).replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    // An entry without a file code still has to receive the picture, so the place is added at the
    // end: viewer becomes viewer %f. An empty command stays empty, and jpegApplications() leaves
    // it out.
    if (!command.isEmpty() && !command.contains(QStringLiteral("%f")))
        command.append(QStringLiteral("%f"));
    return command;
}

// Reads the folders afresh on each call and returns the programs sorted by name, as QMap orders
// its keys. When two entries share a name, the one read later replaces the earlier.
QList<LMDesktopServices::Application> LMLinuxDesktopServices::jpegApplications()
{
    QMap<QString, Application> byName;
    QStringList seen;
    for (const QString &folder : applicationFolders()) {
        for (const QFileInfo &entry : QDir(folder).entryInfoList({QStringLiteral("*.desktop")}, QDir::Files)) {
            // The first folder holding an entry decides it, as the desktop's own lookup does.
            if (seen.contains(entry.fileName()))
                continue;
            // Noted before the entry is examined, so a user's copy marked NoDisplay also hides the
            // system entry with the same file name.
            seen.append(entry.fileName());
            const QMap<QString, QString> values = readDesktopEntry(entry.filePath());
            // The type list is split at semicolons and compared item by item, so a longer type
            // that merely begins with image/jpeg does not match.
            if (values.value(QStringLiteral("NoDisplay")) == QStringLiteral("true")
                || !values.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(QStringLiteral("image/jpeg")))
                continue;
            const QStringList command = commandFromExec(values.value(QStringLiteral("Exec")));
            const QString name = values.value(QStringLiteral("Name"));
            if (!command.isEmpty() && !name.isEmpty())
                byName.insert(name, Application{name, entry.fileName(), command});
        }
    }
    return byName.values();
}

// xdg-mime answers with a .desktop file name, which is matched to the list to get the name shown.
// If it fails, or names an entry the list leaves out, the first program by name is used; with no
// programs the result is empty.
QString LMLinuxDesktopServices::defaultJpegApplication()
{
    const QString desktopFile = runProgram(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                                        QStringLiteral("image/jpeg")})
                                    .value_or(QString());
    const QList<Application> applications = jpegApplications();
    for (const Application &application : applications)
        if (application.desktopFile == desktopFile)
            return application.name;
    return applications.isEmpty() ? QString() : applications.first().name;
}

bool LMLinuxDesktopServices::openWithApplication(const QString &file, const QString &applicationName, QString *error)
{
    for (const Application &application : jpegApplications()) {
        if (application.name != applicationName)
            continue;
        QStringList arguments = application.command;
        // Taking the first item needs a non-empty command, which jpegApplications() ensures. The
        // rest goes to the program as a list without a shell, so spaces in the file name need no
        // quoting.
        const QString program = arguments.takeFirst();
        arguments.replaceInStrings(QStringLiteral("%f"), file);
        if (QProcess::startDetached(program, arguments))
            return true;
        setError(error, QStringLiteral("%1 could not be started").arg(program));
        return false;
    }
    setError(error, QStringLiteral("%1 is not installed").arg(applicationName));
    return false;
}

std::optional<QString> LMLinuxDesktopServices::picturesFolder(QString *error)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) {
        setError(error, QStringLiteral("The desktop names no pictures folder."));
        return std::nullopt;
    }
    // The folder may be named by the desktop yet not exist; mkpath() makes it and also succeeds
    // when it is already there.
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("%1 could not be made.").arg(folder));
        return std::nullopt;
    }
    return folder;
}

bool LMLinuxDesktopServices::desktopShowsGnomeBackground()
{
    // The variable holds a colon-separated list, and whole items are compared regardless of case:
    // ubuntu:GNOME matches through its second item. An unset variable gives an empty list and
    // false.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) || desktops.contains(QStringLiteral("Unity"), Qt::CaseInsensitive);
}

// The screen index is not used, so the picture is set for the desktop as a whole. The portal is
// tried first and is not told about unscaled, which affects the gsettings route alone.
bool LMLinuxDesktopServices::setDesktopPicture(const QString &file, int, bool unscaled, QString *error)
{
    const QString uri = QUrl::fromLocalFile(file).toString();
    // Set only once the desktop answers that it took the picture.
    if (LMPortalRequest::call(m_bus, QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperURI"),
                              {QString(), uri},
                              {{QStringLiteral("show-preview"), false}, {QStringLiteral("set-on"), QStringLiteral("background")}},
                              error))
        return true;
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString set = QStringLiteral("set");
    // GNOME's setting changes the desktop only where a GNOME desktop runs and keeps the value:
    // elsewhere gsettings answers success without anything shown, or keeps the value in memory.
    if (desktopShowsGnomeBackground() && runProgram(QStringLiteral("gsettings"), {set, schema, QStringLiteral("picture-uri"), uri})
        && runProgram(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, QStringLiteral("picture-uri")})
               == QStringLiteral("'%1'").arg(uri)) {
        // The results of these two calls are ignored: the main picture is already confirmed, and a
        // desktop without the dark key should not turn that into a failure.
        runProgram(QStringLiteral("gsettings"), {set, schema, QStringLiteral("picture-uri-dark"), uri});
        runProgram(QStringLiteral("gsettings"), {set, schema, QStringLiteral("picture-options"),
                                                 unscaled ? QStringLiteral("centered") : QStringLiteral("zoom")});
        return true;
    }
    setError(error, QVXExtension::localized(QStringLiteral("The desktop picture lies in %@; this desktop cannot be told to show it."))
                        .arg(file));
    return false;
}

QList<LMDesktopServices::ShareService> LMLinuxDesktopServices::sharingServices()
{
    // The order here is the order of the buttons, and the identifiers come back through share().
    // The images are left null, so the buttons show titles only.
    return {{clipboardService, QVXExtension::localized(QStringLiteral("Copy to Clipboard")), {}},
            {mailService, QVXExtension::localized(QStringLiteral("E-Mail")), {}},
            {applicationService, QVXExtension::localized(QStringLiteral("Other Application…")), {}}};
}

bool LMLinuxDesktopServices::share(const QString &service, const QImage &image, const QString &file, const QString &text,
                                   QString *error)
{
    if (service == clipboardService) {
        // The clipboard takes ownership of the data, so it is not deleted here. Picture and text
        // are offered together, and the receiving program picks the form it can use.
        auto *data = new QMimeData;
        data->setImageData(image);
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        return true;
    }
    if (service == mailService) {
        // True means that xdg-email was started; whether a message is written or sent is not known
        // here.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()
            || !QProcess::startDetached(QStringLiteral("xdg-email"),
                                        {QStringLiteral("--subject"), text, QStringLiteral("--attach"), file})) {
            setError(error, QVXExtension::localized(QStringLiteral("No mail program could be started.")));
            return false;
        }
        return true;
    }
    // Any identifier other than the clipboard's and the mail's ends here. The portal gets an open
    // descriptor instead of a path; QDBusUnixFileDescriptor duplicates the handle, so the file may
    // close when this method returns. The ask option has the user choose the program.
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly)) {
        setError(error, picture.errorString());
        return false;
    }
    return callPortal(m_bus, QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"),
                      {QString(), QVariant::fromValue(QDBusUnixFileDescriptor(picture.handle())),
                       QVariantMap{{QStringLiteral("ask"), true}}},
                      error);
}
