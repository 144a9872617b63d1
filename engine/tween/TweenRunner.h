#pragma once
// Owns the running tweens of the current runtime and steps them once per frame in the animation
// phase, on scaled or unscaled frame time as each tween asks. Tweens started while the runner
// steps (from a callback) start in the next frame.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;
class Tween;

class TweenRunner {
  public:
    // The runner of the current runtime, created and hooked into its frame loop on first use.
    static TweenRunner& Current();
    // The seed for a shake that has none of its own.
    static uint32_t NextSeed();
    static void SetRandomSeed(uint32_t seed);

    Tween& Add(std::shared_ptr<Tween> tween);
    // Takes a tween out of the frame loop (it becomes a step of a sequence).
    std::shared_ptr<Tween> Detach(Tween* tween);

    void Step();
    int Kill(const Object& target, bool complete);
    int KillAll(bool complete);
    int ActiveCount() const;
    int CountFor(const Object& target) const;

  private:
    void Shutdown();
    bool Running(const Tween& t) const;

    std::vector<std::shared_ptr<Tween>> tweens_;
    bool shutDown_ = false;
};

}  // namespace engine
