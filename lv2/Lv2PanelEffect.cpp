#include "Lv2PanelEffect.h"

#include "PortLayout.h"
#include "PortValues.h"

void Lv2PanelEffect::beginParameterEdit(int32_t index)
{
    touchPort(index, true);
}

void Lv2PanelEffect::endParameterEdit(int32_t index)
{
    touchPort(index, false);
}

void Lv2PanelEffect::touchPort(int32_t index, bool grabbed)
{
    const int32_t port = controlPortOf(index);
    if (touch && touch->touch && port >= 0)
        touch->touch(touch->handle, static_cast<uint32_t>(port), grabbed);
}

void Lv2PanelEffect::setParameterFromPanel(int32_t index, float value)
{
    const ParameterRecord* record = parameterRecord(index);
    const int32_t port = controlPortOf(index);
    if (!record || port < 0)
        return;
    const float portValue = portValueOf(*record, value);
    if (write)
        write(controller, static_cast<uint32_t>(port), sizeof portValue, 0, &portValue);
    // The value the plug-in will take from the port, so applying it twice
    // changes nothing; the program port's value is a number, not the parameter's.
    const std::optional<float> applied = parameterValueOf(*record, portValue);
    if (applied && portKindOf(*record) != PortKind::program)
        instance.setParameterFromPanel(index, *applied);
    else if (applied)
        instance.setParameterFromPanel(index, value);
}
