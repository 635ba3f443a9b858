// Flush-to-zero and denormals-are-zero for the duration of a block, with
// round-to-nearest, whatever the host left in the control register. Values
// that decay into the denormal range (the follower envelope, meter peaks,
// filter tails) then cost no more than normal ones, and every host gets the
// same bits. Results change only where a value would have been a denormal.
#pragma once

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

class ScopedDenormalsOff {
public:
    ScopedDenormalsOff() : saved(_mm_getcsr())
    {
        constexpr unsigned kFlushToZero = 0x8000;
        constexpr unsigned kDenormalsAreZero = 0x0040;
        constexpr unsigned kRoundingMask = 0x6000;
        constexpr unsigned kAllExceptionsMasked = 0x1F80;
        _mm_setcsr((saved & ~kRoundingMask) | kFlushToZero | kDenormalsAreZero | kAllExceptionsMasked);
    }
    ~ScopedDenormalsOff() { _mm_setcsr(saved); }
    ScopedDenormalsOff(const ScopedDenormalsOff&) = delete;
    ScopedDenormalsOff& operator=(const ScopedDenormalsOff&) = delete;

private:
    unsigned saved;
};
#else
class ScopedDenormalsOff {};
#endif
