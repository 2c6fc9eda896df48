#include "platform/foundation/ArchiveError.h"

namespace platform::foundation {

ArchiveError::ArchiveError(Kind kind, const QString &path, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_path(path)
{
}

}  // namespace platform::foundation
