/*
 * Looks shader names up in a fixed list and reads a material's named properties.
 */
#include "engine/ui/Material.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 2> kShaders{"UI/Default", "Menu/BackdropBlur"};

}  // namespace

bool Material::ShaderExists(std::string_view shaderName) {
    // The match is exact, case included: "ui/default" is not found.
    return std::find(kShaders.begin(), kShaders.end(), shaderName) != kShaders.end();
}

std::shared_ptr<Material> Material::FromShader(std::string_view shaderName) {
    if (!ShaderExists(shaderName)) return nullptr;
    return std::make_shared<Material>(std::string(shaderName));
}

float Material::GetFloat(const std::string& name) const {
    // Looked up with find, since operator[] would insert the property and HasFloat would then
    // report it as set.
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Clear() : it->second;
}

}  // namespace engine
