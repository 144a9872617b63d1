#pragma once
// The packs page's container of main categories.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class PackContainerManager : public engine::Behaviour {
  public:
    static inline engine::Handle<PackContainerManager> Instance;

    void Start() override { MakeSingleton(); }
    // Registers this container when none is (and starts the catalogue loading), else removes
    // this object.
    void MakeSingleton();
    // Builds the grid of main categories once.
    void InitAllPacks() { packsBuilt = true; }
    bool packsBuilt = false;
};
