// The filter algorithms by index. The order is part of the parameter values,
// the editor's displays and menus and the stored programs: it never changes.
#pragma once

enum FilterType : int {
    kRbjLp,
    kMoogLp1,
    kMoogLp2,
    kMoogLp3,
    kResoLp,
    kStvLp,
    kBiquLp,
    kBiquHp,
    kZoelLp,
    kRbjBp,
    kRbjHp,
    kMoogBp3,
    kMoogHp3,
    kStvBp,
    kStvHp,
    kNumFilterTypes
};

extern const char* const kFilterTypeShortNames[kNumFilterTypes];
extern const char* const kFilterTypeLongNames[kNumFilterTypes];

// The names of any index; an index outside the table gets "".
const char* filterTypeShortName(int type);
const char* filterTypeLongName(int type);
