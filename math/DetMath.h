// Deterministic elementary functions in double precision.
//
// The C library's sin, cos, exp... differ between platforms by an ulp here
// and there (glibc on Linux, x87 instructions in the mingw runtime), and a
// filter redesigned every sample turns such an ulp into a different output
// sample. These functions use only +, -, *, /, sqrt and bit manipulation on
// IEEE doubles (no contraction into fused multiply-adds, no x87), so every
// build computes identical bits.
//
// All results are within about 0.51 ulp of the exact value: the leading terms
// add without error (in double-double arithmetic where needed), so the final
// rounding is almost always the correct one. Special values (NaN,
// infinities, signed zeros, pole and domain errors) follow C99 Annex F,
// without setting errno.
#pragma once

namespace detmath {

struct SinCos {
    double sin;
    double cos;
};

double sin(double x);
double cos(double x);
// Both of one argument for the price of one argument reduction.
SinCos sincos(double x);
double tan(double x);

double exp(double x);
double log(double x);
double log10(double x);
double pow(double x, double y);

} // namespace detmath
