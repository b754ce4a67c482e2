#include "data/storm/EngineMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Storm {

namespace {

// Every block carries its capacity in the 8 bytes before the ones handed out,
// which keeps those 8-byte aligned, as the engine needs.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargestKept = 1024;
constexpr std::size_t kClasses = kLargestKept / kStep;
// What one list may hold, so that a burst of frees never keeps much memory.
constexpr std::size_t kBytesKeptPerClass = 256 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

// Each thread keeps its own lists, so taking and giving back a block needs no
// lock. A block freed on another thread than the one that took it simply
// joins that thread's lists.
struct Pool
{
    FreeBlock* head[kClasses];
    std::size_t count[kClasses];
};

constinit thread_local Pool tPool {};
// Set once the thread's kept blocks went back: the engine may still free
// blocks while the program exits, and those then go straight to the system.
constinit thread_local bool tEnded = false;

std::size_t rounded(int bytes)
{
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    if (n <= kLargestKept)
        return (n + kStep - 1) / kStep * kStep;
    return (n + 7) / 8 * 8;
}

std::size_t classOf(std::size_t capacity)
{
    return capacity / kStep - 1;
}

unsigned char* rawOf(void* p)
{
    return static_cast<unsigned char*>(p) - kHeader;
}

std::size_t capacityOf(void* p)
{
    std::uint64_t capacity = 0;
    std::memcpy(&capacity, rawOf(p), sizeof capacity);
    return static_cast<std::size_t>(capacity);
}

// The blocks a thread kept go back to the system when the thread ends.
struct Release
{
    // Set as the thread keeps a block: a thread's release is only made, and
    // so only runs at its end, once the thread uses it.
    bool armed = false;
    ~Release()
    {
        tEnded = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = tPool.head[c]) {
                tPool.head[c] = block->next;
                std::free(rawOf(block));
            }
            tPool.count[c] = 0;
        }
    }
};

thread_local Release tRelease;

void* withHeader(unsigned char* raw, std::size_t capacity)
{
    if (!raw)
        return nullptr;
    const std::uint64_t stored = capacity;
    std::memcpy(raw, &stored, sizeof stored);
    return raw + kHeader;
}

void* take(int bytes)
{
    const std::size_t capacity = rounded(bytes);
    if (capacity <= kLargestKept) {
        const std::size_t c = classOf(capacity);
        if (FreeBlock* block = tPool.head[c]) {
            tPool.head[c] = block->next;
            --tPool.count[c];
            return block;
        }
    }
    return withHeader(static_cast<unsigned char*>(std::malloc(capacity + kHeader)), capacity);
}

void give(void* p)
{
    if (!p)
        return;
    const std::size_t capacity = capacityOf(p);
    if (capacity <= kLargestKept) {
        const std::size_t c = classOf(capacity);
        if (!tEnded && (tPool.count[c] + 1) * capacity <= kBytesKeptPerClass) {
            tRelease.armed = true;
            auto* block = static_cast<FreeBlock*>(p);
            block->next = tPool.head[c];
            tPool.head[c] = block;
            ++tPool.count[c];
            return;
        }
    }
    std::free(rawOf(p));
}

void* resize(void* p, int bytes)
{
    if (!p)
        return take(bytes);
    const std::size_t capacity = capacityOf(p);
    const std::size_t wanted = rounded(bytes);
    // A large block stays with the system, which may grow it where it is.
    if (capacity > kLargestKept && wanted > kLargestKept)
        return withHeader(static_cast<unsigned char*>(std::realloc(rawOf(p), wanted + kHeader)), wanted);
    if (wanted <= capacity && (capacity <= kLargestKept || wanted * 2 > capacity))
        return p;
    void* moved = take(bytes);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::min(capacity, wanted));
    give(p);
    return moved;
}

int engineSize(void* p)
{
    return p ? static_cast<int>(capacityOf(p)) : 0;
}

int engineRoundup(int bytes)
{
    return static_cast<int>(rounded(bytes));
}

int engineInit(void*)
{
    return SQLITE_OK;
}

void engineShutdown(void*) { }

const sqlite3_mem_methods kMethods
    = { take, give, resize, engineSize, engineRoundup, engineInit, engineShutdown, nullptr };

} // namespace

const sqlite3_mem_methods& engineMemory()
{
    return kMethods;
}

int keptEngineBlocks(int bytes)
{
    const std::size_t capacity = rounded(bytes);
    if (capacity > kLargestKept)
        return 0;
    return static_cast<int>(tPool.count[classOf(capacity)]);
}

} // namespace Storm
