#include "Tessarine/vector/VXVectorChange.h"

namespace Tessarine {

bool operator==(const VXVectorChange &left, const VXVectorChange &right)
{
    return left.kind() == right.kind() && left.changes() == right.changes() && left.colorValue() == right.colorValue();
}

}  // namespace Tessarine
