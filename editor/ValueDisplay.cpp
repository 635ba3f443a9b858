/*
 * Turns a parameter value into what its display shows: displayedValue gives the number and
 * formatterFor the function that writes it, both chosen by the same EditorDisplay, so a new
 * display needs a case in both.
 */
#include "ValueDisplay.h"

#include "EditorFormatters.h"
#include "ParameterMapping.h"

float displayedValue(EditorDisplay display, float p)
{
    switch (display) {
    case EditorDisplay::hertz:
        // A square law: 0.5 shows as 0.25.
        return p * p;
    case EditorDisplay::gainPercent:
        // Full scale gives 0.2, which then goes through the same formatter as percent.
        return p * 0.2f;
    case EditorDisplay::lfoTime:
        return lfoCycleOf(p);
    case EditorDisplay::attackTime:
        return attackSeconds(p);
    case EditorDisplay::releaseTime:
        return releaseSeconds(p);
    // These show the parameter value unchanged.
    case EditorDisplay::none:
    case EditorDisplay::percent:
    case EditorDisplay::bipolar:
        break;
    }
    return p;
}

CParamDisplay::StringConvert formatterFor(EditorDisplay display)
{
    switch (display) {
    case EditorDisplay::hertz:
        return convertHertz;
    case EditorDisplay::percent:
    case EditorDisplay::gainPercent:
        return convertPercent;
    case EditorDisplay::lfoTime:
        return convertLfoTime;
    case EditorDisplay::bipolar:
        return convertBipolar;
    case EditorDisplay::attackTime:
        return convertAttackTime;
    case EditorDisplay::releaseTime:
        return convertReleaseTime;
    case EditorDisplay::none:
        break;
    }
    return nullptr;
}
