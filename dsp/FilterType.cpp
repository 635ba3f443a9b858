/*
 * Reads both names through filterTypeInfo, whose nullptr for an unknown index must be checked
 * first.
 */
#include "FilterType.h"

const char* filterTypeShortName(int type)
{
    const FilterTypeInfo* info = filterTypeInfo(type);
    return info ? info->shortName : "";
}

const char* filterTypeLongName(int type)
{
    const FilterTypeInfo* info = filterTypeInfo(type);
    return info ? info->longName : "";
}
