#pragma once
// A material on an image: the shader it is drawn with, by name, and that shader's named float
// and colour properties. The renderer draws images as they are: a material is what its shader
// would read, kept so a widget can set and a test can read it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

class Material {
  public:
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    // A new material drawn with the named shader; null when no shader has that name.
    static std::shared_ptr<Material> FromShader(std::string_view shaderName);
    // The shaders pictures may name: "UI/Default" and the backdrop blur "Menu/BackdropBlur".
    static bool ShaderExists(std::string_view shaderName);

    const std::string& shader() const { return shader_; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    // 0 and clear for a property never set.
    float GetFloat(const std::string& name) const;
    Color GetColor(const std::string& name) const;

  private:
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
