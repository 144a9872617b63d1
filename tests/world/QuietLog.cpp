#include <cstdlib>

#include "engine/core/Log.h"

namespace {
// World suites start services without the engine harness: keep the console quiet unless asked.
const bool quiet = [] {
    engine::Log::SetConsoleEnabled(std::getenv("VELMOR_LOG") != nullptr);
    return true;
}();
}  // namespace
