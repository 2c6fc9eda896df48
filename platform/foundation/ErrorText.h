#pragma once

#include <QString>

namespace platform::foundation {

// Gives the text to a caller that asked for the reason of a failure (a non-null error).
inline void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

}  // namespace platform::foundation
