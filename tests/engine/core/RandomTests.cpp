/*
 * Pins the output of StableHash and Random to fixed values, so that a seed or seed text gives the
 * same numbers in every run. Integer and float draws are also checked for range and spread, and a
 * forked child process repeats a sequence for comparison. The last test covers RandomSource,
 * including the engine's own source, which the static Rng functions draw from.
 */
#include "engine/core/Random.h"

#include "engine/loop/Engine.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <map>
#include <string_view>
#include <vector>

namespace {

using engine::Random;
using engine::StableHash;

TEST(StableHashTest, MatchesPublishedFnv1aValues) {
    struct Row {
        std::string_view text;
        uint32_t hash;
    };
    // An empty text has no bytes to mix in and returns the FNV-1a starting value. The last row has
    // bytes of 0x80 and above, which would give another hash if they were sign-extended from a
    // signed char.
    for (const Row& row : {Row{"", 0x811C9DC5u}, Row{"a", 0xE40C292Cu}, Row{"foobar", 0xBF9CF968u},
                           Row{"Seed", 0xD07208CCu}, Row{"\xC4\x90\xE1\xBB\x81n H\xC3\xB9ng", 0xE886CCDDu}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(StableHash(row.text), row.hash);
    }
}

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    Random random(42, 54);
    // One draw for each value, so a generator that took an extra step would shift all the values
    // after it.
    for (const uint32_t expected : {0xA15C02B7u, 0x7B47F409u, 0xBA1D3330u, 0x83D2F293u, 0xBFA4784Bu, 0xCBED606Eu})
        EXPECT_EQ(random.NextUInt(), expected);
}

TEST(RandomTest, SeededFromATextGivesTheGoldenSequence) {
    Random raw(StableHash("Seed"));
    for (const uint32_t expected : {0xA3A7BF92u, 0xB62F5E2Cu, 0xF795544Cu, 0x3C61F990u, 0x42912096u, 0x74B56D66u})
        EXPECT_EQ(raw.NextUInt(), expected);

    // The facings a building with the default seed text draws for its first undirected parts.
    Random facings(StableHash("Seed"));
    // A new generator with the same seed, so the raw draws above can be followed: each facing is a
    // draw's remainder by 4. 0xA3A7BF92 leaves 2 and 0xB62F5E2C leaves 0, the first two entries.
    // Changing how Range reduces a draw would change these results even with the generator
    // untouched.
    std::vector<int> drawn;
    for (int i = 0; i < 12; ++i) drawn.push_back(facings.Range(0, 4));
    EXPECT_EQ(drawn, (std::vector<int>{2, 0, 0, 0, 2, 2, 2, 3, 1, 3, 0, 3}));

    Random values(7);
    // Hexadecimal floats give the exact bits, so the comparison needs no tolerance. The first is
    // about 0.823.
    for (const float expected : {0x1.a5999ep-1f, 0x1.1358bep-2f, 0x1.5a0918p-1f, 0x1.580c2ep-2f})
        EXPECT_EQ(values.Value(), expected);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperEndAndCoversTheRest) {
    struct Row {
        int a, b;
    };
    Random random(12345);
    for (const Row& row : {Row{0, 1}, Row{3, 5}, Row{80, 150}, Row{-5, 5}, Row{0, 4}}) {
        SCOPED_TRACE(testing::Message() << "Range(" << row.a << ", " << row.b << ")");
        std::map<int, int> counts;
        // Scales with the width of the range: Range(80, 150) has 70 values and gets 28000 draws.
        // Chance moves a count by about 20 around 400, so 250 leaves a wide margin.
        const int draws = 400 * (row.b - row.a);
        for (int i = 0; i < draws; ++i) ++counts[random.Range(row.a, row.b)];
        // The map is sorted, so its first and last keys are the lowest and highest draws. Together
        // with the number of keys they show that no value in between is missing.
        EXPECT_EQ(counts.begin()->first, row.a);
        EXPECT_EQ(counts.rbegin()->first, row.b - 1);
        EXPECT_EQ(static_cast<int>(counts.size()), row.b - row.a);
        for (const auto& [value, count] : counts) EXPECT_GT(count, 250) << value;  // about 400 each
    }
}

TEST(RandomTest, IntegerRangeEdges) {
    Random random(99);
    // With no room between the bounds the first argument comes back, also when they are reversed:
    // Range(7, 3) gives 7.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 64; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int, so computing it with
        // signed arithmetic would overflow.
        const int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatDrawsStayInsideTheirClosedRanges) {
    Random random(2024);
    std::array<int, 4> quadrants{};
    for (int i = 0; i < 4000; ++i) {
        const float value = random.Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        const float seconds = random.Range(0.3f, 0.5f);
        EXPECT_GE(seconds, 0.3f);
        EXPECT_LE(seconds, 0.5f);
        // Unlike the integer version, the float one accepts reversed bounds and draws between
        // them.
        const float reversed = random.Range(1.2f, 0.8f);
        EXPECT_GE(reversed, 0.8f);
        EXPECT_LE(reversed, 1.2f);
        const engine::Vec2 offset = random.InsideUnitCircle();
        EXPECT_LE(offset.x * offset.x + offset.y * offset.y, 1.0f);
        // Bit 0 stands for negative x and bit 1 for negative y, so a point with both negative
        // counts in quadrant 3.
        ++quadrants[(offset.x < 0 ? 1 : 0) + (offset.y < 0 ? 2 : 0)];
    }
    for (const int count : quadrants) EXPECT_GT(count, 800);  // about 1000 each
    EXPECT_EQ(random.Range(0.25f, 0.25f), 0.25f);
}

TEST(RandomTest, AnotherProcessDrawsTheSameSequence) {
    constexpr int Count = 16;
    // Builds its generator from scratch on each call, so parent and child share no state.
    const auto draw = [] {
        Random random(StableHash("Tutorial"));
        std::array<uint32_t, Count> numbers{};
        for (uint32_t& number : numbers) number = random.NextUInt();
        return numbers;
    };
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        const std::array<uint32_t, Count> numbers = draw();
        const bool written = write(pipeEnds[1], numbers.data(), sizeof numbers) == sizeof numbers;
        // _exit leaves at once. A normal return would let the child go on running the remaining
        // tests and flush output buffers copied from the parent.
        _exit(written ? 0 : 1);
    }
    // The parent has to close its own writing end, or read would wait forever for an end of file
    // if the child died early.
    close(pipeEnds[1]);
    std::array<uint32_t, Count> fromChild{};
    size_t received = 0;
    auto* bytes = reinterpret_cast<char*>(fromChild.data());
    // A pipe may deliver fewer bytes than asked for, so reading goes on until all 64 have come or
    // read reports the end or an error.
    for (ssize_t n;
         received < sizeof fromChild && (n = read(pipeEnds[0], bytes + received, sizeof fromChild - received)) > 0;)
        received += static_cast<size_t>(n);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(received, sizeof fromChild);
    EXPECT_EQ(fromChild, draw());
}

TEST(RandomSourceTest, UnseededSourcesDifferAndSeededOnesRepeat) {
    engine::RandomSource first;
    engine::RandomSource second;
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 4; ++i) {
        a.push_back(first.NextUInt());
        b.push_back(second.NextUInt());
    }
    // Four 32-bit draws match by accident once in 2^128 cases.
    EXPECT_NE(a, b);

    testing_support::TestWorld world;
    world.engine().randomSource().Seed(7);
    std::vector<int> run1;
    for (int i = 0; i < 8; ++i) run1.push_back(engine::Rng::Range(0, 1000));
    // Seeding again restarts the sequence; without it the second run would carry on where the
    // first stopped.
    world.engine().randomSource().Seed(7);
    std::vector<int> run2;
    for (int i = 0; i < 8; ++i) run2.push_back(engine::Rng::Range(0, 1000));
    EXPECT_EQ(run1, run2);
}

}  // namespace
