/*
 * Puts a shader material on the object's image once, then copies the two public fields into it
 * every frame, so changing a field is enough to change the look.
 */
#include "app/kit/GrabPass.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"

void GrabPass::Awake() {
    auto* image = object().GetComponent<engine::Image>();
    if (!image) return;
    if (auto material = engine::Material::FromShader(kShader)) {
        image->material = std::move(material);
    } else {
        // The image keeps the material it had, and Update writes to that one if there is one.
        engine::Log::Warning(std::string("[GrabPass] no shader named ") + kShader);
    }
}

void GrabPass::Update() {
    auto* image = object().GetComponent<engine::Image>();
    if (!image || !image->material) return;
    image->material->SetFloat("_Distortion", Distortion);
    image->material->SetColor("_Color", color);
}
