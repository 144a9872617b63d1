#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with lifecycle callbacks, all optional. Inactive objects get none. Awake runs when
// the object is first active, Start once before the first Update, OnEnable/OnDisable on every
// activation change, OnDestroy once when destroyed.
class Behaviour : public Component {
  public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Start has run.
    bool started() const { return started_; }

    // Takes over a routine that has already run up to its first wait. A behaviour that is not
    // active takes none (the routine is dropped, as the runtime does for inactive objects).
    Routine::Coroutine StartRoutine(Routine routine);
    void StopRoutine(Routine::Coroutine routine);
    void StopAllRoutines();
    size_t RoutineCount() const { return routines_.size(); }

    // The frame loop's entries: Start once (when still enabled and active), and the routines
    // whose wait is over.
    void RunStart();
    void StepRoutines();

  private:
    friend class SceneObject;
    friend void Destroy(SceneObject*);
    friend void Destroy(Component*);
    void ActivateCallbacks();    // Awake when first active, then OnEnable
    void DeactivateCallbacks();  // OnDisable and stop routines
    void DestroyCallbacks();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool steppingRoutines_ = false;
    std::vector<Routine::Coroutine> routines_;
    std::vector<Routine::Coroutine> stopped_;  // stopped while running: freed after it suspends
};

}  // namespace engine
