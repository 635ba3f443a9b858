/*
 * Steps the effect through its programs, checks each stored parameter against its range and
 * collects the non-empty descriptions.
 */
#include "ValueRangeReport.h"

#include "ParameterRanges.h"

std::vector<std::string> valuesOutsideRanges(HostedEffect& effect)
{
    std::vector<std::string> lines;
    // Remembered before the loop, which changes the selected program.
    const auto current = static_cast<int32_t>(effect.dispatch(effGetProgram));
    for (int32_t program = 0; program < kNumPrograms; ++program) {
        // The program must be selected first, since `getParameter` is given only a parameter
        // index.
        effect.dispatch(effSetProgram, 0, program);
        for (const ParameterRecord& record : kParameters)
            if (isStored(record))
                if (std::string line = describeValueOutsideRange(program, effect.programNameIndexed(program), record,
                                                                 effect.getParameter(record.index));
                    !line.empty())
                    lines.push_back(std::move(line));
    }
    effect.dispatch(effSetProgram, 0, current);
    return lines;
}
