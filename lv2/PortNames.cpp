#include "PortNames.h"

#include "ParameterTable.h"

std::string portName(int32_t parameter)
{
    const ParameterRecord* record = parameterRecord(parameter);
    const std::string name = record && record->name ? record->name : "";
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string portSymbol(int32_t parameter)
{
    std::string symbol;
    bool gap = false;
    for (const char c : portName(parameter)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter) {
            gap = true;
            continue;
        }
        if (gap && !symbol.empty())
            symbol += '_';
        gap = false;
        symbol += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return symbol;
}
