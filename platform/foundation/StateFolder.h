#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace platform::foundation {

// The program's state folder, for what it keeps between runs that is neither a setting nor the
// person's data (crash reports, unsaved documents): $XDG_STATE_HOME, else ~/.local/state, with
// the application's name. Not made here.
inline QString stateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QLatin1Char('/') + QCoreApplication::applicationName();
}

}  // namespace platform::foundation
