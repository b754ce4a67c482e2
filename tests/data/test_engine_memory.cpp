/*
 * Checks the allocator table that the engine is given by calling its function pointers directly,
 * then once through SQLite's public calls. Two helpers carry the content checks: one writes a byte
 * pattern derived from a seed, the other reads it back, so a lost, moved or overwritten byte shows
 * as a mismatch. The kept free blocks are state shared by the whole process, so the tests compare
 * counts with a reading taken earlier or with a bound.
 */
#include "data/storm/EngineMemory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

// The engine's memory routines: sizes, moves, reuse, their bound, and use
// from several threads at once.

namespace {

const sqlite3_mem_methods& m = Storm::engineMemory();

bool aligned8(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 8 == 0;
}

void fill(void* p, int bytes, unsigned char seed)
{
    auto* b = static_cast<unsigned char*>(p);
    // The pattern wraps at 256: seed 250 gives 250 to 255, then 0, 1 and so on. The reader must
    // use the same cast.
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(seed + i);
}

bool holds(const void* p, int bytes, unsigned char seed)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (int i = 0; i < bytes; ++i) {
        if (b[i] != static_cast<unsigned char>(seed + i))
            return false;
    }
    return true;
}

TEST(EngineMemory, BlocksHaveTheRoundedSizeAndAreAlignedAndWholeToWrite)
{
    for (const int bytes : { 1, 15, 16, 17, 100, 1023, 1024, 1025, 4100, 70000 }) {
        SCOPED_TRACE(bytes);
        const int size = m.xRoundup(bytes);
        EXPECT_GE(size, bytes);
        EXPECT_LT(size, bytes + 16);
        void* p = m.xMalloc(bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(aligned8(p));
        EXPECT_EQ(m.xSize(p), size);
        // Writes up to the rounded size, not the requested one, since callers may use all that
        // xSize reports: for 17 bytes, all 32.
        fill(p, size, 7);
        EXPECT_TRUE(holds(p, size, 7));
        m.xFree(p);
    }
    m.xFree(nullptr);
}

TEST(EngineMemory, AMovedBlockKeepsWhatItHeld)
{
    struct Move
    {
        int from;
        int to;
    };
    // Within the small sizes, small to large, large to large, large to small,
    // and shrinking in place.
    for (const Move move :
        { Move { 20, 200 }, Move { 200, 3000 }, Move { 3000, 90000 }, Move { 3000, 40 }, Move { 500, 100 } }) {
        SCOPED_TRACE(testing::Message() << move.from << " -> " << move.to);
        void* p = m.xMalloc(move.from);
        ASSERT_NE(p, nullptr);
        fill(p, move.from, 3);
        void* q = m.xRealloc(p, move.to);
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(aligned8(q));
        EXPECT_GE(m.xSize(q), move.to);
        // Only the shorter length can survive a move: 3000 to 40 compares 40 bytes, 20 to 200
        // compares 20.
        EXPECT_TRUE(holds(q, std::min(move.from, move.to), 3));
        fill(q, move.to, 5);
        m.xFree(q);
    }
    void* fresh = m.xRealloc(nullptr, 50);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(m.xSize(fresh), m.xRoundup(50));
    m.xFree(fresh);
}

TEST(EngineMemory, AFreedSmallBlockIsHandedOutAgainAndTheListsAreBounded)
{
    void* first = m.xMalloc(40);
    // Read while the block is in use, because earlier tests may have left blocks of this size; the
    // free must then add exactly one.
    const int kept = Storm::keptEngineBlocks(40);
    m.xFree(first);
    EXPECT_EQ(Storm::keptEngineBlocks(40), kept + 1);
    EXPECT_EQ(m.xMalloc(33), first); // the same rounded size
    EXPECT_EQ(Storm::keptEngineBlocks(40), kept);
    m.xFree(first);

    // A burst of frees keeps no more than a quarter megabyte of one size.
    std::vector<void*> blocks;
    // All blocks are held before the first is freed, so the frees far exceed the bound: 256 blocks
    // of 1024 bytes are 262144 bytes.
    for (int i = 0; i < 2000; ++i)
        blocks.push_back(m.xMalloc(1024));
    for (void* p : blocks)
        m.xFree(p);
    EXPECT_LE(Storm::keptEngineBlocks(1024), 256);
    EXPECT_GT(Storm::keptEngineBlocks(1024), 0);
    EXPECT_EQ(Storm::keptEngineBlocks(5000), 0);
}

TEST(EngineMemory, SeveralThreadsAtOnceNeverShareOrSpoilABlock)
{
    const auto work = [](unsigned seed) {
        std::mt19937 random(seed);
        struct Held
        {
            void* p;
            int bytes;
            unsigned char mark;
        };
        std::vector<Held> held;
        bool sound = true;
        for (int i = 0; i < 20000 && sound; ++i) {
            const int choice = static_cast<int>(random() % 3);
            if (choice == 0 || held.empty()) {
                const int bytes = 1 + static_cast<int>(random() % 1500);
                const auto mark = static_cast<unsigned char>(random());
                void* p = m.xMalloc(bytes);
                fill(p, bytes, mark);
                held.push_back({ p, bytes, mark });
            } else {
                const std::size_t at = random() % held.size();
                Held& h = held[at];
                // Checked before the block is freed or moved, while a stray write by another
                // thread would still be visible.
                sound = holds(h.p, h.bytes, h.mark);
                if (choice == 1) {
                    m.xFree(h.p);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
                } else {
                    const int bytes = 1 + static_cast<int>(random() % 3000);
                    h.p = m.xRealloc(h.p, bytes);
                    sound = sound && holds(h.p, std::min(bytes, h.bytes), h.mark);
                    h.bytes = bytes;
                    // Refilled over the new length, as bytes gained by growing hold no pattern and
                    // the next check would fail on them.
                    fill(h.p, bytes, h.mark);
                }
            }
        }
        for (const Held& h : held) {
            sound = sound && holds(h.p, h.bytes, h.mark);
            m.xFree(h.p);
        }
        return sound;
    };
    std::vector<std::thread> threads;
    // Chars rather than vector<bool>, whose packed bits would make the threads' writes to
    // neighbouring elements a data race.
    std::vector<char> sound(4, 0);
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { sound[t] = work(t + 1) ? 1 : 0; });
    for (auto& thread : threads)
        thread.join();
    for (const char s : sound)
        EXPECT_TRUE(s);
}

TEST(EngineMemory, TheEngineTakesItsMemoryFromThem)
{
    // The connection code sets them before the engine's first use.
    void* p = sqlite3_malloc(17);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sqlite3_msize(p), static_cast<sqlite3_uint64>(m.xRoundup(17)));
    // SQLite's stock allocator normally rounds to 8, giving 24 here, so 32 tells the two apart.
    EXPECT_EQ(m.xRoundup(17), 32);
    sqlite3_free(p);
}

} // namespace
