/*
 * Compares resource names piece by piece; an absent type or options differs from an empty one.
 */
#include "library/resources/VXResourceInfo.h"

bool operator==(const VXResourceInfo &left, const VXResourceInfo &right)
{
    return left.type == right.type && left.index == right.index && left.name == right.name
           && left.options == right.options;
}
