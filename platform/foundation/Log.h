#pragma once

#include <QString>

namespace platform::foundation {

// One line per problem to standard error and the system log. The text is always written as
// plain text: callers insert variable parts into the QString themselves (QString::arg or +),
// and the line is never used as a format pattern, so a '%' in a file name prints as '%'.
//
//   Log::warning(QStringLiteral("could not read %1").arg(path));   // "Warning: could not read …"
//   Log::line(QStringLiteral("Future: ") + name);                   // exactly as given
class Log {
public:
    enum class Level { Info, Warning, Error };

    // "Info: " + text, "Warning: " + text, "Error: " + text.
    static void info(const QString &text);
    static void warning(const QString &text);
    static void error(const QString &text);

    // The text exactly as given, at the given system-log priority.
    static void line(const QString &text, Level level = Level::Info);
};

}  // namespace platform::foundation
