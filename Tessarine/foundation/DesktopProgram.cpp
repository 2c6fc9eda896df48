#include "Tessarine/foundation/DesktopProgram.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace Tessarine {

namespace {

std::function<QString(const QString &)> &finder()
{
    static std::function<QString(const QString &)> find;
    return find;
}

std::function<bool(const DesktopProgram &)> &starter()
{
    static std::function<bool(const DesktopProgram &)> start;
    return start;
}

bool onKde()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

}  // namespace

std::optional<DesktopProgram> DesktopProgram::firstInstalled(const std::vector<Candidate> &candidates)
{
    std::vector<Candidate> ordered = candidates;
    // The running desktop's own programs first; GNOME's lead elsewhere.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [kde = onKde()](const Candidate &a, const Candidate &b) { return a.kde == kde && b.kde != kde; });
    for (const Candidate &candidate : ordered) {
        const QString name = QString::fromLatin1(candidate.name);
        const QString path = finder() ? finder()(name) : QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return DesktopProgram{path, candidate.arguments};
    }
    return std::nullopt;
}

std::optional<DesktopProgram> DesktopProgram::languageSettings()
{
    return firstInstalled({
        {"gnome-control-center", {QStringLiteral("region")}, false},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}, true},
        {"systemsettings5", {QStringLiteral("kcm_regionandlang")}, true},
    });
}

std::optional<DesktopProgram> DesktopProgram::contacts()
{
    return firstInstalled({
        {"gnome-contacts", {}, false},
        {"kaddressbook", {}, true},
    });
}

bool DesktopProgram::start() const
{
    if (starter())
        return starter()(*this);
    return QProcess::startDetached(program, arguments);
}

void DesktopProgram::setFinder(std::function<QString(const QString &)> find)
{
    finder() = std::move(find);
}

void DesktopProgram::setStarter(std::function<bool(const DesktopProgram &)> start)
{
    starter() = std::move(start);
}

}  // namespace Tessarine
