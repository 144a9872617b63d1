/*
 * Runs a component's lifecycle callbacks and owns the coroutine frames of its routines. Activation
 * leads from Awake to OnEnable and queues Start, which RunStart later runs. The flags are set
 * before the callbacks they stand for, so a callback that enables or disables its own behaviour
 * does not trigger itself a second time. While StepRoutines walks the list, stopped routines are
 * only blanked and parked in stopped_, and it frees them at the end.
 */
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value || destroyed_) return;
    enabled_ = value;
    // On an inactive object only the flag changes; ActivateCallbacks reads it when the object
    // becomes active.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (value) {
        ActivateCallbacks();
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        Runtime::Guard("OnDisable", [this] { OnDisable(); });
    }
}

void Behaviour::ActivateCallbacks() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        Runtime::Guard("Awake", [this] { Awake(); });
        // Awake may have destroyed this behaviour or deactivated its object, and then OnEnable
        // must not follow.
        if (destroyed_ || !owner_->activeInHierarchy()) return;
    }
    if (enabled_ && !enabledCalled_) {
        enabledCalled_ = true;
        Runtime::Guard("OnEnable", [this] { OnEnable(); });
        // Disabling and enabling again before Start queues this twice, which is harmless because
        // RunStart checks started_.
        if (!started_ && !destroyed_) {
            if (auto* rt = Runtime::TryCurrent()) rt->QueueStart(this);
        }
    }
}

void Behaviour::DeactivateCallbacks() {
    if (enabledCalled_) {
        enabledCalled_ = false;
        Runtime::Guard("OnDisable", [this] { OnDisable(); });
    }
    StopAllRoutines();
}

void Behaviour::DestroyCallbacks() {
    StopAllRoutines();
    if (enabledCalled_) {
        enabledCalled_ = false;
        Runtime::Guard("OnDisable", [this] { OnDisable(); });
    }
    // A behaviour whose object was never active has had no Awake and gets no OnDestroy.
    if (awoken_) Runtime::Guard("OnDestroy", [this] { OnDestroy(); });
}

Routine::Coroutine Behaviour::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return nullptr;
    if (h.done() || !isActiveAndEnabled()) {
        if (!h.done()) Log::Warning("routine not started: '{}' is inactive", name());
        h.destroy();
        return nullptr;
    }
    routines_.push_back(h);
    return h;
}

void Behaviour::StopRoutine(Routine::Coroutine handle) {
    if (!handle) return;
    auto it = std::find(routines_.begin(), routines_.end(), handle);
    if (it == routines_.end()) return;
    *it = nullptr;
    if (steppingRoutines_) {
        stopped_.push_back(handle);  // it may be the one running now: free it once it has suspended
    } else {
        handle.destroy();
        routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
    }
}

void Behaviour::StopAllRoutines() {
    for (auto& h : routines_) {
        if (!h) continue;
        if (steppingRoutines_) {
            stopped_.push_back(h);
        } else {
            h.destroy();
        }
        h = nullptr;
    }
    if (!steppingRoutines_) routines_.clear();
}

void Behaviour::RunStart() {
    if (started_ || !isActiveAndEnabled()) return;
    started_ = true;
    Runtime::Guard("Start", [this] { Start(); });
}

void Behaviour::StepRoutines() {
    if (routines_.empty()) return;
    steppingRoutines_ = true;
    // Routines started during this pass are appended beyond n and first stepped in the next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto h = routines_[i];
        if (!h) continue;
        bool done = Routine::Step(h);
        // A routine that stopped itself has a null slot and is already in stopped_; destroying it
        // here too would free the frame twice.
        if (done && i < routines_.size() && routines_[i] == h) {
            routines_[i] = nullptr;
            h.destroy();
        }
    }
    steppingRoutines_ = false;
    routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
    auto stopped = std::move(stopped_);
    stopped_.clear();
    for (auto h : stopped) h.destroy();
}

}  // namespace engine
