// The TrueType files built into the binary (generated at build time).
#pragma once

#include <cstddef>
#include <cstdint>

extern const unsigned char kLiberationSansRegular[];
extern const size_t kLiberationSansRegularSize;
extern const unsigned char kLiberationSansBold[];
extern const size_t kLiberationSansBoldSize;
