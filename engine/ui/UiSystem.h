#pragma once

namespace engine {

// Attaches the widget toolkit to the current runtime: layout runs in its Layout phase. Widgets and
// Input call Ensure; when the runtime ends, input state, focus and keyboard listeners are reset.
class UiSystem {
  public:
    static void Ensure();
    static bool attached();
};

}  // namespace engine
