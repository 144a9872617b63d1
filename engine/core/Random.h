#pragma once
// The app's random numbers. Every draw the app makes (a shake's points, a shuffled deck, a
// picked tip) comes from an engine::Random: the shared one, seeded from the machine at start,
// or one of its own made from a seed. A test seeds the shared one and gets the same draws every
// run, on every platform: the numbers come from a Mersenne Twister, whose output the C++
// standard fixes, and the ranges are cut here rather than by library distributions (which differ
// between standard libraries).
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    // The source every draw without one of its own uses.
    static Random& Shared();
    // Seeds the shared source: the draws that follow repeat.
    static void Seed(uint32_t seed) { Shared().Reseed(seed); }

    void Reseed(uint32_t seed) { engine_.seed(seed); }
    // 32 random bits.
    uint32_t NextUInt() { return static_cast<uint32_t>(engine_()); }
    // In [0, 1).
    float Value() { return static_cast<float>(NextUInt() / 4294967296.0); }
    // A whole number in [min, max); min when the range is empty.
    int Range(int min, int max);
    // A number in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Range(0, static_cast<int>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

  private:
    std::mt19937 engine_;
};

}  // namespace engine
