#pragma once
// Waiting for what arrives by long-poll (chat events, push deliveries): those requests are not
// outside work, so RunUntil would not wait for them. These wait in real time, stepping frames.
#include <functional>

#include "support/EngineTest.h"

namespace testing_support {

// Steps frames until `cond` holds or `realSeconds` of real time have passed.
bool PumpUntil(Harness& harness, const std::function<bool()>& cond, double realSeconds = 10);
// Steps frames until the process-wide HTTP client has nothing in flight (cancelled long-polls
// included), so the tasks waiting on them end before the runtime does; then drops that client
// (the next use makes a new one), which closes its idle connections.
void DrainHttp(Harness& harness, double realSeconds = 5);

}  // namespace testing_support
