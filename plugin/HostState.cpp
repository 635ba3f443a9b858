// The host's saved state: the effect's side of effGetChunk/effSetChunk.
#include "DualFilter.h"

#include <new>
#include <thread>

namespace {

// Far above any chunk of a known version; a host's size beyond it is garbage.
constexpr int32_t kMaxChunkSize = 1 << 20;

void waitUntilZero(const std::atomic<int32_t>& count)
{
    while (count.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

} // namespace

int32_t DualFilter::getChunk(void** data, bool isPreset)
{
    if (!data)
        return 0;
    *data = nullptr;
    try {
        if (isPreset) {
            const DualFilterProgram* current = currentProgramRecord();
            if (!current)
                return 0;
            DualFilterProgram snapshot;
            copyProgram(*current, snapshot);
            chunkBytes = encodeProgram(snapshot);
        } else {
            const int32_t current = getProgram();
            std::vector<DualFilterProgram> snapshot(kNumPrograms);
            for (int32_t i = 0; i < kNumPrograms; ++i)
                copyProgram(programs[i], snapshot[static_cast<size_t>(i)]);
            chunkBytes = encodeBank(snapshot, current);
        }
    } catch (const std::bad_alloc&) {
        chunkBytes.clear();
        return 0;
    }
    *data = chunkBytes.data();
    return static_cast<int32_t>(chunkBytes.size());
}

int32_t DualFilter::setChunk(void* data, int32_t size, bool isPreset)
{
    if (!data || size <= 0 || size > kMaxChunkSize)
        return 0;
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    // From here on a program change from another thread waits for the load's
    // end, decoding included: one that comes while the host hands over a
    // chunk is applied after it, and the chunk's own program does not undo it.
    beginStateLoad();
    std::optional<int32_t> loaded;
    try {
        if (isPreset) {
            const std::optional<DualFilterProgram> program = decodeProgram(bytes);
            if (DualFilterProgram* current = currentProgramRecord(); program && current) {
                copyProgram(*program, *current);
                loaded = getProgram();
            }
        } else if (const std::optional<BankState> bank = decodeBank(bytes)) {
            for (int32_t i = 0; i < kNumPrograms; ++i)
                copyProgram(bank->programs[static_cast<size_t>(i)], programs[i]);
            loaded = bank->currentProgram;
        }
    } catch (const std::bad_alloc&) {
        // nothing decoded, nothing changed
    }
    finishStateLoad(loaded);
    return loaded ? 1 : 0;
}

void DualFilter::beginStateLoad()
{
    // One load at a time; a second caller's load waits its turn here (both
    // are host threads, never the audio thread).
    while (stateLoading.exchange(true, std::memory_order_seq_cst))
        std::this_thread::yield();
    // A program change that looked before the flag went up finishes first.
    waitUntilZero(programChanges);
}

void DualFilter::finishStateLoad(std::optional<int32_t> loaded)
{
    int32_t selected = loaded.value_or(-1);
    if (const int32_t deferred = deferredProgram.exchange(-1, std::memory_order_seq_cst); deferred >= 0)
        selected = deferred;
    if (selected >= 0 && selected < kNumPrograms)
        applyProgram(selected);
    snapshot.namesChanged();

    stateLoading.store(false, std::memory_order_seq_cst);
    // A change that saw the flag still up has stored its program by now.
    waitUntilZero(programChanges);
    const int32_t late = deferredProgram.exchange(-1, std::memory_order_seq_cst);
    if (late >= 0)
        setProgram(late);
    else if (selected >= 0)
        updateDisplay();
}
