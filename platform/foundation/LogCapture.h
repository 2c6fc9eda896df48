#pragma once

#include <QString>
#include <QStringList>

namespace platform::foundation {

// While alive, keeps every log line (full text, prefix included) instead of writing it out,
// so tests can check that bad input was reported. Captures nest: the newest one receives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // Whether some line contains the text.
    bool contains(const QString &text) const;
    void clear();

private:
    friend class Log;
    void append(const QString &line);

    LogCapture *m_previous = nullptr;
    QStringList m_lines;
};

}  // namespace platform::foundation
