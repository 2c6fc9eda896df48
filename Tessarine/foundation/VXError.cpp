#include "Tessarine/foundation/VXError.h"

namespace Tessarine {

VXError::VXError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
{
}

} // namespace Tessarine
