#include "FreeEnvelopeSampling.h"

FreeEnvSample sampleFreeEnvCurve(const DualFilterProgram& program, int curve, float position)
{
    // Clamped first: a host may send any cutoff, and the column must stay in the curve.
    if (!(position >= 0.0f))
        position = 0.0f;
    if (position > 1.0f)
        position = 1.0f;
    const int32_t column = static_cast<int32_t>(static_cast<float>(kFreeEnvWidth - 21) * position) + 10;
    const auto& points = curve == 0 ? program.curve1 : program.curve2;
    // Curve points come from saved states: any int, so the level is taken wide.
    int64_t level = int64_t{loadCurvePoint(points[static_cast<size_t>(column)])} - 10;
    if (level < 0)
        level = 0;
    if (level > kFreeEnvHeight - 20)
        level = kFreeEnvHeight - 20;
    return {column, static_cast<float>(level) / static_cast<float>(kFreeEnvHeight - 20)};
}
