#pragma once

namespace engine {

// Attaches the widget toolkit to the current runtime: layout runs in its Layout phase. Widgets and
// the input router call Ensure; when the runtime ends, focus, keyboard listeners and layout state
// are reset.
class UiSystem {
  public:
    static void Ensure();
    static bool attached();
    // Brings layout up to date for a hit test (only roots whose layout inputs changed are laid out).
    static void PrepareForInput();
};

}  // namespace engine
