#pragma once

#include <QString>

#include <stdexcept>

namespace Tessarine {

// The framework's error: a kind and a message text.
class VXError : public std::runtime_error {
public:
    enum class Kind { generic, cannotCreateTempURL, cannotLoad };

    VXError(Kind kind, const QString& message);
    static VXError generic(const QString& message) { return {Kind::generic, message}; }
    static VXError cannotCreateTempURL(const QString& message) { return {Kind::cannotCreateTempURL, message}; }
    static VXError cannotLoad(const QString& message) { return {Kind::cannotLoad, message}; }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace Tessarine
