#include "app/startup/InternetChecker.h"

#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void InternetChecker::Awake() { Instance = this; }

void InternetChecker::Start() { accumulator_ = interval; }

void InternetChecker::Update() {
    accumulator_ += engine::Time::deltaTime;
    // Several pings start in one frame only after a long stall.
    while (interval > 0 && accumulator_ >= interval) {
        StartRoutine(PingRoutine());
        accumulator_ -= interval;
    }
}

engine::Routine InternetChecker::PingRoutine() {
    engine::Task<engine::net::PingResult> ping = sender ? sender() : engine::net::Ping::Send();
    double started = engine::Time::time;
    while (!ping.IsDone()) {
        if (engine::Time::time - started > pingTimeout) {
            engine::Log::Info("Ping timed out");
            if (auto* landing = LandingManager::Instance.Get()) landing->ShowNoConnection();
            co_return;
        }
        co_await engine::NextFrame();
    }
    // A quick failure is only logged: only the time-out brings up the screen.
    if (ping.Failed() || !ping.Result().completed) engine::Log::Info("Ping failed");
}
