/*
 * Starts one endless linear tween; each yoyo loop is a single leg, so a full pulse takes one
 * second.
 */
#include "app/kit/DoBouncy.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

void DoBouncy::Start() {
    engine::Tween::Scale(object().Rect(), engine::Vec3{1.1f, 1.1f, 1.1f}, 0.5)
        .SetLoops(-1, engine::Tween::LoopType::Yoyo)
        .SetEase(engine::Ease::Linear);
}
