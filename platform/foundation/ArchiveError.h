#pragma once

#include <QString>

#include <stdexcept>

namespace platform::foundation {

// Raised by ArchiveEncoder and ArchiveDecoder. Saved forms are outside data: a caller that
// decodes one catches this, logs the message and falls back (or tries another form).
class ArchiveError : public std::runtime_error {
public:
    enum class Kind {
        MissingKey,    // a required key is absent (or null)
        TypeMismatch,  // the key holds a value of another kind
        InvalidValue,  // a value that cannot be stored, such as NaN or infinity
    };

    ArchiveError(Kind kind, const QString &path, const QString &message);

    Kind kind() const { return m_kind; }
    // Where in the tree, e.g. "style.fillStyle.color" or "childNodes[2].type".
    QString path() const { return m_path; }

private:
    Kind m_kind;
    QString m_path;
};

}  // namespace platform::foundation
