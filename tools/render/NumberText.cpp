/*
 * Parses a whole string as one finite number, stepping over a leading plus sign because
 * std::from_chars accepts none.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

bool parseFiniteNumber(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}
