// The global allocator is replaced by one that counts allocations and can be
// told to fail: the audio path must not allocate, and a construction that
// cannot allocate must give the host nothing and leak nothing.
#include "CreateEffect.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

// The replacement allocator below pairs malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> watching{false};
std::atomic<int> allocationsSeen{0};
std::atomic<int> liveAllocations{0};
std::atomic<long long> liveBytes{0}; // as malloc_usable_size counts them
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
    if (p) {
        liveAllocations.fetch_add(1);
        liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)));
    }
    return p;
}

void release(void* p) noexcept
{
    if (p && watching.load(std::memory_order_relaxed)) {
        liveAllocations.fetch_sub(1);
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    }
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

// Whatever the audio thread may run: processing, MIDI (program changes
// included) and setParameter of every index, filter types and sync choices
// too, with the editor closed and open (the editor then takes every change).
TEST(AudioPath, ProcessingEventsAndParametersNeverAllocate)
{
    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "editor open" : "editor closed");
        auto effect = FakeHost::makeEffect();
        if (editorOpen) {
            ASSERT_TRUE(effect->getEditor()->open(nullptr));
            effect->getEditor()->idle();
        }
        effect->resume();
        std::vector<float> left(1024, 0.3f), right(1024, -0.2f), outLeft(1024), outRight(1024);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};

        VstMidiEvent messages[6]{};
        const unsigned char bytes[6][3] = {{0x90, 60, 100}, {0x9E, 40, 100}, {0xB0, 16, 1},
                                           {0xB0, 1, 90},   {0x91, 72, 80},  {0xB0, 74, 30}};
        VstEvent* pointers[6];
        for (int i = 0; i < 6; ++i) {
            messages[i].type = kVstMidiType;
            for (int b = 0; b < 3; ++b)
                messages[i].midiData[b] = static_cast<char>(bytes[i][b]);
            pointers[i] = reinterpret_cast<VstEvent*>(&messages[i]);
        }
        struct {
            int32_t numEvents;
            intptr_t reserved;
            VstEvent* events[6];
        } list{6, 0, {pointers[0], pointers[1], pointers[2], pointers[3], pointers[4], pointers[5]}};

        effect->setParameter(kLfoAmount, 0.9f);
        effect->setParameter(kEnvFollow2Amt, 0.1f);
        allocationsSeen = 0;
        watching = true;
        for (int round = 0; round < 16; ++round) {
            messages[1].midiData[1] = static_cast<char>(36 + round); // program `round` on channel 15
            effect->processEvents(reinterpret_cast<VstEvents*>(&list));
            for (int32_t index = -1; index <= kNumParams; ++index) {
                float value = static_cast<float>((round * 5 + index) % 17) / 16.0f;
                if (index == kFilterType || index == kFilterType2 || index == kSyncType || index == kSyncType2)
                    value = static_cast<float>((round + index) % 16); // 15 names no choice
                effect->setParameter(index, value);
            }
            effect->processReplacing(inputs, outputs, 1024);
            effect->process(inputs, outputs, 1024);
        }
        watching = false;
        EXPECT_EQ(allocationsSeen.load(), 0);
        if (editorOpen)
            effect->getEditor()->close();
    }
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

// A host that makes and drops many instances, and opens and closes the editor
// over and over, gets all memory back each time (LeakSanitizer in the
// sanitizer build sees the rest). Prints what an instance and an open editor
// hold.
TEST(Lifecycle, ThousandInstancesAndEditorOpeningsGiveAllMemoryBack)
{
    constexpr int kCycles = 1000;
    {
        // The process-wide tables (fonts, glyphs) exist from here on.
        AEffect* warmUp = createEffectInstance(&FakeHost::callback);
        warmUp->dispatcher(warmUp, effEditOpen, 0, 0, nullptr, 0.0f);
        warmUp->dispatcher(warmUp, effEditIdle, 0, 0, nullptr, 0.0f);
        warmUp->dispatcher(warmUp, effEditClose, 0, 0, nullptr, 0.0f);
        warmUp->dispatcher(warmUp, effClose, 0, 0, nullptr, 0.0f);
    }
    liveAllocations = 0;
    liveBytes = 0;
    watching = true;
    long long instanceBytes = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        AEffect* effect = createEffectInstance(&FakeHost::callback);
        ASSERT_NE(effect, nullptr);
        instanceBytes = liveBytes.load();
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        ASSERT_EQ(liveAllocations.load(), 0) << "cycle " << cycle;
    }

    AEffect* effect = createEffectInstance(&FakeHost::callback);
    ASSERT_NE(effect, nullptr);
    const long long closedBytes = liveBytes.load();
    const int closedAllocations = liveAllocations.load();
    long long openBytes = 0;
    // Bitmaps loaded at the first opening stay until the effect goes; the
    // closed frame is deleted at the next idle.
    long long heldAfterClose = -1;
    int allocationsAfterClose = -1;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, nullptr, 0.0f), 1);
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
        openBytes = liveBytes.load() - closedBytes;
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
        if (heldAfterClose < 0) {
            heldAfterClose = liveBytes.load();
            allocationsAfterClose = liveAllocations.load();
        }
        // Counted, not weighed: a block the allocator hands out again may be
        // a few bytes larger or smaller.
        ASSERT_EQ(liveAllocations.load(), allocationsAfterClose) << "cycle " << cycle;
        ASSERT_LT(std::llabs(liveBytes.load() - heldAfterClose), 4096) << "cycle " << cycle;
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    watching = false;
    EXPECT_EQ(liveAllocations.load(), 0);
    std::printf("an instance holds %lld bytes in %d allocations; an open editor %lld more; %lld stay after it "
                "closes\n",
                instanceBytes, closedAllocations, openBytes, heldAfterClose - closedBytes);
}
