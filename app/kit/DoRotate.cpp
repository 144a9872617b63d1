/*
 * Starts one endless tween of a full relative turn, so each restart begins at the angle where the
 * last ended and no jump shows.
 */
#include "app/kit/DoRotate.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

void DoRotate::Start() {
    engine::Tween::Rotate(object().Rect(), -360, 5)
        .SetRelative()
        .SetLoops(-1, engine::Tween::LoopType::Restart)
        .SetEase(engine::Ease::Linear);
}
