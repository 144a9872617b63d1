#pragma once
// The connectivity watchdog: pings the settings' ping address every `interval` seconds of frame
// time for the whole run. A ping with no answer within `pingTimeout` puts up the landing
// controller's no-connection screen, which stays until its button reloads the app. Pings overlap
// freely and never stop, also while the screen is up.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/net/Ping.h"

class InternetChecker : public engine::Behaviour {
  public:
    using PingSender = std::function<engine::Task<engine::net::PingResult>()>;
    // Replaces the engine's ping (tests answer pings on the frame clock with it).
    static inline PingSender sender;
    static inline engine::Handle<InternetChecker> Instance;

    float interval = 2;
    static constexpr double pingTimeout = 1.5;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine PingRoutine();
    // Time since the last ping was started; starting at `interval` sends the first ping in the
    // first frame.
    double accumulator_ = 0;
};
