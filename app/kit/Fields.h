#pragma once
// Text fields in the app's look.
#include <string>

#include "engine/ui/Builder.h"

namespace kit {

// A pill-shaped code field, its text centred; `readOnly` for the own code.
ui::InputBuilder CodeField(engine::SceneObject& parent, std::string name, bool readOnly, float width = 760);

}  // namespace kit
