#pragma once

#include <QString>

#include <stdexcept>

namespace Tessarine {

// A failed file operation: what failed, on which path, and the system's error number.
class FileError : public std::runtime_error {
public:
    FileError(const QString &description, const QString &path, int code)
        : std::runtime_error((description + QStringLiteral(": ") + path).toStdString()),
          m_description(description), m_path(path), m_code(code)
    {
    }

    QString localizedDescription() const { return m_description + QStringLiteral(": ") + m_path; }
    QString path() const { return m_path; }
    int code() const { return m_code; }

private:
    QString m_description;
    QString m_path;
    int m_code;
};

}  // namespace Tessarine
