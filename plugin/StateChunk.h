// The effect's state as the host stores it (effGetChunk/effSetChunk): the
// whole bank with the current program index, or one program, in a layout of
// our own (docs/state-format.md). The functions work on programs no other
// thread touches: the effect encodes a snapshot and copies a decoded state in.
#pragma once

#include "DualFilterProgram.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr uint32_t kStateFormatVersion = 2;

struct BankState {
    std::vector<DualFilterProgram> programs; // kNumPrograms of them
    int32_t currentProgram = 0;
};

// `programs` must hold kNumPrograms programs; `currentProgram` is written as it is.
std::vector<uint8_t> encodeBank(std::span<const DualFilterProgram> programs, int32_t currentProgram);
std::vector<uint8_t> encodeProgram(const DualFilterProgram& program);

// The state the bytes hold, or nothing when any part of them is not a valid
// chunk of that kind: nothing is half read.
std::optional<BankState> decodeBank(std::span<const uint8_t> bytes);
std::optional<DualFilterProgram> decodeProgram(std::span<const uint8_t> bytes);
