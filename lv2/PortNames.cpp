/*
 * Turns a parameter's table name into the two texts a port needs. portName() trims the blanks, and
 * portSymbol() works on that trimmed name, splitting it into words and lowering its capitals.
 */
#include "PortNames.h"

#include "ParameterTable.h"

std::string portName(int32_t parameter)
{
    const ParameterRecord* record = parameterRecord(parameter);
    // An unknown index or a null name becomes an empty string, since a std::string must not be
    // built from null.
    const std::string name = record && record->name ? record->name : "";
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

namespace {

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string portSymbol(int32_t parameter)
{
    const std::string name = portName(parameter);
    std::string symbol;
    // A pending word break, written out just before the next kept character, so "On / Off" gets
    // one "_" and no symbol starts or ends with one.
    bool gap = false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!isUpper(c) && !isLower(c) && !isDigit(c)) {
            gap = true;
            continue;
        }
        // A capital starts a word after a small letter or digit ("EnvFollow"),
        // or ends a run of capitals before a small letter ("LFOAmount").
        const char before = i > 0 ? name[i - 1] : ' ';
        const char after = i + 1 < name.size() ? name[i + 1] : ' ';
        if (isUpper(c) && (isLower(before) || isDigit(before) || (isUpper(before) && isLower(after))))
            gap = true;
        if (gap && !symbol.empty())
            symbol += '_';
        gap = false;
        symbol += isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return symbol;
}
