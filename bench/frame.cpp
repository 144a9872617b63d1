// One frame of a busy scene: 5,000 objects in a tree four levels deep (each with a RectTransform,
// most with an AlphaGroup or a Graphic), 200 running tweens and 50 behaviours with an Update.
// Reports the time of Runtime::Tick against the 16.7 ms a frame has at 60 Hz, and the heap the
// scene takes per object (counted by the replaced global operator new below, and by mallinfo2).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"

namespace {
// Bytes now held through operator new, in usable block sizes. Both counters are atomic because any
// thread may allocate, and they are constant-initialised, so allocations made before main count
// correctly.
std::atomic<long long> liveBytes{0};
// Only ever grows: a delete does not lower it, so the difference of two readings is the number of
// allocations between them.
std::atomic<long long> allocations{0};

// Asks for at least one byte, since malloc(0) may return null and that would be taken for
// exhausted memory. It counts the block's usable size, not n, because Free has only the pointer
// and must subtract the same amount.
void* Allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++allocations;
    return p;
}
void Free(void* p) noexcept {
    if (!p) return;
    // The size has to be read before the block is freed.
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

// These replacements serve the whole program, the engine and the benchmark library included. New
// and delete must stay replaced together, or liveBytes would drift.
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

namespace {

using namespace engine;

constexpr int kObjects = 5000;
constexpr int kTweens = 200;
constexpr int kBehaviours = 50;
constexpr double kBudgetMs = 1000.0 / 60.0;

// Turns its object by speed degrees per second: at a step of 1/60 s that is half a degree a frame.
// Taking off one turn is enough to wrap the angle, as a step is far below 360.
struct Spinner : Behaviour {
    float speed = 30;
    void Update() override {
        auto& r = object().Rect();
        r.localRotation += speed * static_cast<float>(Time::deltaTime);
        if (r.localRotation > 360) r.localRotation -= 360;
    }
};

// Stands in for a layout or hit-test pass over the whole tree (those systems hook in elsewhere):
// every active object's world rectangle, summed so the work is not optimised away.
float WalkTree(const SceneObject& o) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return 0;
    float sum = o.Rect().WorldRect().width;
    for (auto& c : o.children()) sum += WalkTree(*c);
    return sum;
}

// Filled by BM_Frame and printed by main once all runs are over. The library may call BM_Frame
// several times while it settles on an iteration count, so the last call's values stand.
// walkFrameMs comes from the run with argument 1, the other fields from argument 0.
struct Figures {
    double frameMs = 0;
    double walkFrameMs = 0;
    double bytesPerObject = 0;
    double mallinfoBytesPerObject = 0;
    double allocationsPerObject = 0;
    double tweenAndBehaviourBytes = 0;
    double allocationsPerFrame = 0;
} figures;

// Screens, panels, rows and items: 8 x 6 x 8 x 12, cut off at kObjects.
void Build(SceneObject* parent, int level, int& made, std::vector<SceneObject*>& all) {
    // The full tree would have 8 + 48 + 384 + 4608 = 5048 objects. As it is built depth first, the
    // cut at 5000 falls in the very last panel: its row 4 gets three items and rows 5 to 7 are not
    // made.
    static constexpr int kBranching[] = {8, 6, 8, 12};
    static constexpr const char* kNames[] = {"Screen", "Panel", "Row", "Item"};
    for (int i = 0; i < kBranching[level] && made < kObjects; ++i) {
        auto& o = SceneObject::Create(std::string(kNames[level]) + std::to_string(i), parent);
        // The object's creation number, shared across all levels through made, decides its
        // component below.
        int n = made++;
        all.push_back(&o);
        auto& r = o.Rect();
        r.sizeDelta = {100.f + i, 40.f + level};
        r.anchoredPosition = {static_cast<float>(i * 10), static_cast<float>(-level * 50)};
        // Of 5000 objects, 1667 get an AlphaGroup and 2999 a Graphic. The other 334 stay bare:
        // number 7 is one of them, while 27 is divisible by 3 and gets an AlphaGroup.
        if (n % 3 == 0) {
            o.AddComponent<AlphaGroup>();
        } else if (n % 10 != 7) {
            o.AddComponent<Graphic>().color = Color(0.2f, 0.4f, 0.6f, 1);
        }
        if (level + 1 < 4) Build(&o, level + 1, made, all);
    }
}

// Gives kTweens objects one tween each, of a kind chosen by i % 5. They loop without end, so the
// load stays the same however many frames the benchmark runs.
void StartTweens(const std::vector<SceneObject*>& all) {
    for (int i = 0; i < kTweens; ++i) {
        // Steps of 24 from 7 reach index 4783 at i = 199, still below 5000, so no object gets two
        // of these tweens.
        auto& o = *all[(i * 24 + 7) % all.size()];
        auto& r = o.Rect();
        auto yoyo = Tween::LoopType::Yoyo;
        switch (i % 5) {
            case 0:
                Tween::MoveY(r, r.anchoredPosition.y + 200, 0.8).SetLoops(-1, yoyo);
                break;
            case 1:
                Tween::Scale(r, 1.1f, 0.5).SetEase(Ease::Linear).SetLoops(-1, yoyo);
                break;
            case 2:
                if (auto* g = o.GetComponent<AlphaGroup>()) {
                    Tween::Fade(*g, 0, 1).SetEase(Ease::InOutSine).SetLoops(-1, yoyo);
                } else {
                    Tween::Size(r, {300, 80}, 1).SetLoops(-1, yoyo);
                }
                break;
            case 3:
                if (auto* g = o.GetComponent<Graphic>()) {
                    Tween::ColorTo(*g, Color(1, 0.3f, 0.5f, 1), 0.7).SetLoops(-1, yoyo);
                } else {
                    Tween::Rotate(r, -360, 5).SetEase(Ease::Linear).SetRelative().SetLoops(-1);
                }
                break;
            case 4:
                // Seeding with the loop index gives each shake its own sequence and repeats it
                // from run to run.
                Tween::ShakeRotation(r, 0.5, 90, 10, 90, true).SetSeed(static_cast<uint32_t>(i)).SetLoops(-1);
                break;
        }
    }
}

void BM_Frame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    std::vector<SceneObject*> all;
    // Reserved before the first reading, so the list's own buffer is not counted as scene memory.
    all.reserve(kObjects);

    malloc_trim(0);
    long long bytesBefore = liveBytes, countBefore = allocations;
    // The allocator's own count of bytes in use, a cross-check on liveBytes; it includes the block
    // headers that malloc_usable_size leaves out.
    size_t heapBefore = mallinfo2().uordblks;
    int made = 0;
    Build(nullptr, 0, made, all);
    // Read before any tween or Spinner exists, so the per-object figures cover the bare tree
    // alone.
    long long sceneBytes = liveBytes - bytesBefore, sceneAllocations = allocations - countBefore;
    size_t heapAfter = mallinfo2().uordblks;

    long long extrasBefore = liveBytes;
    StartTweens(all);
    // Indices 3, 100, 197 and so on up to 4756: fifty different objects.
    for (int i = 0; i < kBehaviours; ++i) all[(i * 97 + 3) % all.size()]->AddComponent<Spinner>();
    bool walk = state.range(0) != 0;
    float walked = 0;
    if (walk) {
        // The hook captures locals by reference, which works because every Tick happens inside
        // this function.
        runtime.AddHook(Runtime::Phase::Layout, [&] {
            for (auto& root : runtime.scene().roots()) walked += WalkTree(*root);
        });
    }
    // Kept out of the timed loop, as its one-time work would distort the average; what it
    // allocates still counts in extras.
    runtime.Tick(1.0 / 60);  // first frame: starts, tween start values
    long long extras = liveBytes - extrasBefore;

    long long allocationsBefore = allocations;
    auto start = std::chrono::steady_clock::now();
    // A fixed step, not real time, so each frame advances the animations equally on a fast or a
    // slow machine.
    for (auto _ : state) runtime.Tick(1.0 / 60);
    auto elapsed = std::chrono::steady_clock::now() - start;
    double frames = static_cast<double>(state.iterations());

    // Makes the sum count as used, so the compiler cannot drop the walk.
    benchmark::DoNotOptimize(walked);
    double frameMs = std::chrono::duration<double, std::milli>(elapsed).count() / frames;
    (walk ? figures.walkFrameMs : figures.frameMs) = frameMs;
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_%"] = frameMs / kBudgetMs * 100;
    // The walk run contributes only its frame time; memory and allocation figures come from the
    // plain run.
    if (walk) return;
    figures.bytesPerObject = static_cast<double>(sceneBytes) / made;
    figures.mallinfoBytesPerObject = static_cast<double>(heapAfter - heapBefore) / made;
    figures.allocationsPerObject = static_cast<double>(sceneAllocations) / made;
    figures.tweenAndBehaviourBytes = static_cast<double>(extras);
    figures.allocationsPerFrame = static_cast<double>(allocations - allocationsBefore) / frames;
    // A tween that finished would make later frames cheaper, so a changed count marks the run as
    // failed.
    if (Tween::ActiveCount() != kTweens) state.SkipWithError("tweens ended early");

    state.counters["objects"] = made;
    state.counters["tweens"] = Tween::ActiveCount();
    state.counters["bytes/object"] = figures.bytesPerObject;
    state.counters["allocs/frame"] = figures.allocationsPerFrame;
}
// Argument 0: the frame as the engine runs it here; 1: plus a walk over every object's geometry.
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of the library's BENCHMARK_MAIN because the summary has to be printed after
// the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nframe of %d objects, %d tweens, %d behaviours: %.3f ms per frame = %.1f %% of the %.1f ms budget "
        "at 60 Hz\n",
        kObjects, kTweens, kBehaviours, figures.frameMs, figures.frameMs / kBudgetMs * 100, kBudgetMs);
    std::printf(
        "with a pass over every object's world rectangle: %.3f ms per frame = %.1f %% of the budget\n",
        figures.walkFrameMs, figures.walkFrameMs / kBudgetMs * 100);
    // The difference of two separately timed runs, so it needs both, and noise can push a small
    // value below zero. A pass of 0.083 ms would print as 1.00 % of the 8.3 ms frame.
    const double pass = figures.walkFrameMs - figures.frameMs;
    std::printf("the pass itself: %.3f ms = %.2f %% of the 8.3 ms frame at 120 Hz\n", pass, pass / 8.3 * 100);
    std::printf("scene memory: %.0f bytes per object (%.0f by mallinfo2, %.1f allocations per object)\n",
                figures.bytesPerObject, figures.mallinfoBytesPerObject, figures.allocationsPerObject);
    std::printf(
        "tweens and behaviours: %.0f bytes in all (%.0f per tween or behaviour); %.2f allocations per "
        "frame\n",
        figures.tweenAndBehaviourBytes, figures.tweenAndBehaviourBytes / (kTweens + kBehaviours),
        figures.allocationsPerFrame);
    return 0;
}
