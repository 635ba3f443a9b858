// The global allocator is replaced by one that counts allocations and can be
// told to fail: the audio path must not allocate, and a construction that
// cannot allocate must give the host nothing and leak nothing.
#include "CreateEffect.h"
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
std::atomic<int> liveAllocations{0};
std::atomic<int> failAfter{-1}; // allocations still allowed before one fails; -1: never fail

void* allocate(std::size_t size, std::size_t alignment = 0) noexcept
{
    if (!watching.load(std::memory_order_relaxed))
        return alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                         : std::malloc(size ? size : 1);
    allocationsSeen.fetch_add(1, std::memory_order_relaxed);
    if (failAfter.load() == 0)
        return nullptr;
    if (failAfter.load() > 0)
        failAfter.fetch_sub(1);
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size ? size : 1);
    if (p)
        liveAllocations.fetch_add(1);
    return p;
}

void release(void* p) noexcept
{
    if (p && watching.load(std::memory_order_relaxed))
        liveAllocations.fetch_sub(1);
    std::free(p);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }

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

TEST(Construction, FailedAllocationGivesNoEffectAndLeaksNothing)
{
    FakeHost::makeEffect(); // the process-wide tables exist from here on
    watching = true;
    allocationsSeen = 0;
    AEffect* complete = createEffectInstance(&FakeHost::callback);
    const int needed = allocationsSeen.load();
    ASSERT_NE(complete, nullptr);
    complete->dispatcher(complete, effClose, 0, 0, nullptr, 0.0f);
    ASSERT_EQ(liveAllocations.load(), 0);
    ASSERT_GT(needed, 0);
    for (int allowed = 0; allowed < needed; ++allowed) {
        failAfter = allowed;
        EXPECT_EQ(createEffectInstance(&FakeHost::callback), nullptr) << "allocation " << allowed << " failed";
        EXPECT_EQ(liveAllocations.load(), 0) << "allocation " << allowed << " failed";
    }
    failAfter = -1;
    watching = false;
}
