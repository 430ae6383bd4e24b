#include "support/MemoryBound.h"

#include <gtest/gtest.h>
#include <vector>

// The room that large allocations take from before the resident size is
// looked at again. The bound is set relative to the resident size of the
// test itself, so that only the allocations asked for decide.
namespace {

constexpr std::size_t MiB = std::size_t { 1 } << 20;

class MemoryBoundRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        resident = MemoryBound::ResidentBytes();
        ASSERT_GT(resident, 0u) << "the resident size cannot be read";
        MemoryBound::SetLimit(resident + 64 * MiB);
        MemoryBound::Reset();
    }
    void TearDown() override
    {
        MemoryBound::SetLimit(0);
        MemoryBound::Reset();
    }
    std::size_t resident = 0;
};

} // namespace

TEST_F(MemoryBoundRoom, LargeAllocationsPastTheBoundAreRefusedFromTheFirst)
{
    // A run's first large allocation looks at once: there is no earlier room.
    EXPECT_TRUE(MemoryBound::RefusesAllocation(200 * MiB));
    EXPECT_FALSE(MemoryBound::Raised()) << "a projected refusal is no alarm";
    EXPECT_FALSE(MemoryBound::RefusesAllocation(8 * MiB));
}

TEST_F(MemoryBoundRoom, AllocationsThatFitOneByOneAreRefusedTogether)
{
    // Each admitted block is made and written, as the callers do: of blocks
    // of 16 MiB under a bound 64 MiB above the resident size, at most four
    // fit (three when the test's own memory grew meanwhile).
    std::vector<std::vector<char>> made;
    for (int k = 0; k < 8; ++k)
        if (!MemoryBound::RefusesAllocation(16 * MiB)) made.emplace_back(16 * MiB, 'x');
    EXPECT_GE(made.size(), 3u);
    EXPECT_LE(made.size(), 4u);
}

TEST_F(MemoryBoundRoom, SmallAllocationsAlwaysPass)
{
    MemoryBound::SetLimit(1);
    MemoryBound::Reset();
    EXPECT_FALSE(MemoryBound::RefusesAllocation(MemoryBound::LargeAllocation - 1));
    EXPECT_TRUE(MemoryBound::RefusesAllocation(MemoryBound::LargeAllocation));
    // Memory already past the bound at a look is an alarm, as at a sample.
    EXPECT_TRUE(MemoryBound::Raised());
}

TEST_F(MemoryBoundRoom, AResetGivesTheNextRunNoRoomOfTheLastOne)
{
    MemoryBound::SetLimit(resident + 1024 * MiB);
    MemoryBound::Reset();
    EXPECT_FALSE(MemoryBound::RefusesAllocation(2 * MiB)); // a look: room of about 1 GiB
    MemoryBound::SetLimit(resident + 64 * MiB);
    EXPECT_FALSE(MemoryBound::RefusesAllocation(200 * MiB)) << "the room of the last look";
    MemoryBound::Reset();
    EXPECT_TRUE(MemoryBound::RefusesAllocation(200 * MiB));
}
