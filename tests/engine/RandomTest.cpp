/*
 * Pins down the random source: equal seeds repeat a sequence, integer ranges leave out their upper
 * bound, and a shuffle keeps its elements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

// Takes the generator by reference and advances it, so a second call on the same one continues the
// sequence.
std::vector<int> Draws(Random& r, int n, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Range(min, max));
    return out;
}

TEST(Random, ASeedRepeatsItsDrawsAndTheSharedSourceCanBeSeeded) {
    Random a(42), b(42), c(43);
    auto first = Draws(a, 50, 0, 1000);
    EXPECT_EQ(first, Draws(b, 50, 0, 1000));
    EXPECT_NE(first, Draws(c, 50, 0, 1000));
    // The standard fixes the generator's output, so this holds on every platform.
    EXPECT_EQ(Random(5489).NextUInt(), 3499211612u);

    // Seeding restarts the shared source, so whatever was drawn from it earlier has no effect
    // here.
    Random::Seed(7);
    auto shared = Draws(Random::Shared(), 20, -5, 5);
    Random::Seed(7);
    EXPECT_EQ(shared, Draws(Random::Shared(), 20, -5, 5));
}

TEST(Random, RangesStayInsideTheirBoundsAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    Random r(1);
    // With at most 6 values in a range, 600 draws practically cannot miss either end, and the
    // fixed seed makes the outcome repeatable. Case{0, 1} can give only 0, its minimum and maximum
    // at once.
    for (auto c : {Case{0, 1}, Case{0, 6}, Case{-3, 3}, Case{10, 13}}) {
        SCOPED_TRACE(c.min);
        auto d = Draws(r, 600, c.min, c.max);
        EXPECT_EQ(*std::min_element(d.begin(), d.end()), c.min);
        EXPECT_EQ(*std::max_element(d.begin(), d.end()), c.max - 1) << "the upper bound is left out";
    }
    EXPECT_EQ(r.Range(4, 4), 4) << "an empty range gives its start";
    for (int i = 0; i < 500; ++i) {
        float f = r.Range(-2.f, 3.f);
        ASSERT_GE(f, -2.f);
        // A float range is allowed to touch its upper bound, unlike an integer one.
        ASSERT_LE(f, 3.f);
        float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LT(v, 1.f);
    }
    std::vector<int> deck(20);
    std::iota(deck.begin(), deck.end(), 0);
    auto shuffled = deck;
    r.Shuffle(shuffled);
    EXPECT_NE(shuffled, deck);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), deck.begin()));
}

}  // namespace
