#include "application/scene/LMUniqueId.h"

#include <atomic>
#include <cstdint>

QString LMUniqueId::nextIdName()
{
    static std::atomic<std::int64_t> counter{1};
    return QString::number(++counter);
}
