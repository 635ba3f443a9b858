#include "ParameterMapping.h"

#include "DetMath.h"

#include <cmath>

int32_t truncateToInt(float value)
{
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483648.0f))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

float lfoDepthOf(float amount)
{
    const float m = 2.0f * amount - 1.0f;
    return m * std::fabs(m);
}

int32_t filterTypeOf(float value)
{
    return truncateToInt(value);
}

int32_t lfoShapeOf(float value)
{
    return truncateToInt(value * 4.0f);
}

int32_t syncIndexOf(float value)
{
    return truncateToInt(value * 14.0f);
}

float lfoSpeedOf(float value)
{
    return value < 0.04f ? 0.0f : value;
}

float attackCoefficient(float attack)
{
    const float samples = attack * attack * attack * attack * 22050.0f;
    return static_cast<float>(detmath::exp(static_cast<double>(-1.0f / samples)));
}

float releaseCoefficient(float release)
{
    const float samples = release * release * release * 88200.0f;
    return static_cast<float>(detmath::exp(static_cast<double>(-1.0f / samples)));
}
