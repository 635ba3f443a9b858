// The audio path must not allocate: this test replaces the global allocator
// with one that counts while a flag is raised.
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// The replacement allocator below pairs malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> watching{false};
std::atomic<int> allocationsSeen{0};

void* allocate(std::size_t size)
{
    if (watching.load(std::memory_order_relaxed))
        allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (watching.load(std::memory_order_relaxed))
        allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(AudioPath, ProcessingAndEventsNeverAllocate)
{
    auto effect = FakeHost::makeEffect();
    effect->resume();
    std::vector<float> left(1024, 0.3f), right(1024, -0.2f), outLeft(1024), outRight(1024);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};

    VstMidiEvent messages[4]{};
    const unsigned char bytes[4][3] = {{0x90, 60, 100}, {0x9E, 40, 100}, {0xB0, 16, 1}, {0xB0, 1, 90}};
    VstEvent* pointers[4];
    for (int i = 0; i < 4; ++i) {
        messages[i].type = kVstMidiType;
        for (int b = 0; b < 3; ++b)
            messages[i].midiData[b] = static_cast<char>(bytes[i][b]);
        pointers[i] = reinterpret_cast<VstEvent*>(&messages[i]);
    }
    struct {
        int32_t numEvents;
        intptr_t reserved;
        VstEvent* events[4];
    } list{4, 0, {pointers[0], pointers[1], pointers[2], pointers[3]}};

    effect->setParameter(kLfoAmount, 0.9f);
    effect->setParameter(kEnvFollow2Amt, 0.1f);
    watching = true;
    for (int round = 0; round < 8; ++round) {
        effect->processEvents(reinterpret_cast<VstEvents*>(&list));
        effect->processReplacing(inputs, outputs, 1024);
        effect->process(inputs, outputs, 1024);
    }
    watching = false;
    EXPECT_EQ(allocationsSeen.load(), 0);
}
