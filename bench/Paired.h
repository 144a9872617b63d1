#pragma once
// Times two pieces of work alternately, one of each per iteration, so a loaded machine slows both
// alike, and reports each one's median and their ratio (ours / reference) as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_paired {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// `after`, untimed, follows each pair (to check what the two answered).
template <class Ours, class Reference, class After>
void Run(benchmark::State& state, Ours&& ours, Reference&& reference, After&& after) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours();
        auto t1 = Clock::now();
        reference();
        auto t2 = Clock::now();
        a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        after();
    }
    const double ma = Median(a), mb = Median(b);
    state.counters["ours_ms"] = ma;
    state.counters["ref_ms"] = mb;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
}

template <class Ours, class Reference>
void Run(benchmark::State& state, Ours&& ours, Reference&& reference) {
    Run(state, ours, reference, [] {});
}

}  // namespace bench_paired
