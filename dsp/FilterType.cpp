#include "FilterType.h"

const char* const kFilterTypeShortNames[kNumFilterTypes] = {
    "RBJ LP", "MoogLP1", "MoogLP2", "MoogLP3", "resoLP", "stv_LP", "biquLP", "biquHP",
    "ZoelLP", "RBJ BP",  "RBJ HP",  "MoogBP3", "MoogHP3", "stv_BP", "stv_HP",
};

const char* const kFilterTypeLongNames[kNumFilterTypes] = {
    "RBJ audio EQ biquad filter LP",
    "Stilson/Smith Moog VCF 24dB reso LP (Variation 1)",
    "Stilson/Smith Moog VCF 24dB reso LP",
    "Stilson/Smith Moog VCF 24dB reso LP (mad dentist Variation)",
    "reso LP (Paul Kellet)",
    "State variable filter LP  (Double Sampled)",
    "tweaked biquad LP",
    "tweaked biquad HP",
    "Zoelzer biquad LP",
    "RBJ audio EQ biquad filter BP",
    "RBJ audio EQ biquad filter HP",
    "Stilson/Smith Moog VCF 6dB reso BP",
    "Stilson/Smith Moog VCF 6dB reso HP",
    "State variable filter BP  (Double Sampled)",
    "State variable filter HP  (Double Sampled)",
};

const char* filterTypeShortName(int type)
{
    return type >= 0 && type < kNumFilterTypes ? kFilterTypeShortNames[type] : "";
}

const char* filterTypeLongName(int type)
{
    return type >= 0 && type < kNumFilterTypes ? kFilterTypeLongNames[type] : "";
}
