#include "support/RealTime.h"

#include <chrono>

#include "engine/core/MainThread.h"
#include "engine/net/CurlHttpClient.h"

namespace testing_support {

bool PumpUntil(Harness& harness, const std::function<bool()>& cond, double realSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        engine::MainThread::WaitForPost(std::chrono::milliseconds(5));
        harness.Step();
    }
    return cond();
}

void DrainHttp(Harness& harness, double realSeconds) {
    auto curl = std::dynamic_pointer_cast<engine::net::CurlHttpClient>(engine::net::HttpClient::Default());
    PumpUntil(
        harness, [&] { return !curl || curl->InFlight() == 0; }, realSeconds);
    harness.StepFrames(2);
    // A fresh client for whoever comes next; dropping this one closes its kept-alive connections,
    // so a world stopped afterwards does not wait for them.
    curl.reset();
    engine::net::HttpClient::SetDefault(nullptr);
}

}  // namespace testing_support
