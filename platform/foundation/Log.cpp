#include "platform/foundation/Log.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/RecentLogLines.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <syslog.h>

namespace platform::foundation {

namespace {

QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

LogCapture *&activeCapture()
{
    static LogCapture *capture = nullptr;
    return capture;
}

int syslogPriority(Log::Level level)
{
    switch (level) {
    case Log::Level::Error: return LOG_ERR;
    case Log::Level::Warning: return LOG_WARNING;
    case Log::Level::Info: break;
    }
    return LOG_INFO;
}

}  // namespace

void Log::info(const QString &text) { line(QStringLiteral("Info: ") + text, Level::Info); }
void Log::warning(const QString &text) { line(QStringLiteral("Warning: ") + text, Level::Warning); }
void Log::error(const QString &text) { line(QStringLiteral("Error: ") + text, Level::Error); }

void Log::line(const QString &text, Level level)
{
    const QByteArray utf8 = text.toUtf8();
    // Kept for a crash report, whoever else hears the line.
    RecentLogLines::shared().append(utf8);
    QMutexLocker locker(&logMutex());
    if (LogCapture *capture = activeCapture()) {
        capture->append(text);
        return;
    }
    // "%s": the text is data, never a pattern.
    std::fprintf(stderr, "%s\n", utf8.constData());
    std::fflush(stderr);
    syslog(LOG_USER | syslogPriority(level), "%s", utf8.constData());
}

LogCapture::LogCapture()
{
    QMutexLocker locker(&logMutex());
    m_previous = activeCapture();
    activeCapture() = this;
}

LogCapture::~LogCapture()
{
    QMutexLocker locker(&logMutex());
    // Captures are scoped, so the newest is the one going away.
    activeCapture() = m_previous;
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&logMutex());
    return m_lines;
}

bool LogCapture::contains(const QString &text) const
{
    const QStringList all = lines();
    for (const QString &entry : all) {
        if (entry.contains(text))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker locker(&logMutex());
    m_lines.clear();
}

void LogCapture::append(const QString &line) { m_lines.append(line); }

}  // namespace platform::foundation
