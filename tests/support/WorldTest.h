#pragma once
// A fixture with an in-process world on a free loopback port, over any base fixture (the engine
// harness, the app's, or a bare gtest test). WorldTest starts a fresh world for each test;
// SharedWorldTest starts one for the whole suite and points the engine's settings at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/settings/Settings.h"
#include "support/EngineTest.h"
#include "world/World.h"

namespace testing_support {

template <class Base = EngineTest>
class WorldTest : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        StartWorld(Options());
    }
    void TearDown() override {
        StopWorld();
        Base::TearDown();
    }

    // The options each test's world starts with.
    virtual world::WorldOptions Options() const { return {}; }

    // Stops the running world, if any, and starts a fresh one; returns its port.
    int StartWorld(world::WorldOptions options) {
        world_.reset();
        world_ = world::MakeWorld(std::move(options));
        return world_->Start();
    }
    void StopWorld() { world_.reset(); }

    world::World& world() const { return *world_; }
    int port() const { return world_->port(); }
    std::string BaseUrl() const { return world_->BaseUrl(); }

  private:
    std::unique_ptr<world::World> world_;
};

template <class Base = EngineTest>
class SharedWorldTest : public Base {
  protected:
    static void SetUpTestSuite() {
        world_ = world::MakeWorld(world::WorldOptions{});
        world_->Start();
    }
    static void TearDownTestSuite() { world_.reset(); }
    void SetUp() override {
        Base::SetUp();
        engine::Settings::SetWorldBaseUrl(world_->BaseUrl());
    }
    // Faults one test injected do not reach the next.
    void TearDown() override {
        world_->ClearFaults();
        engine::Settings::ResetToDefaults();
        Base::TearDown();
    }

    static world::World& world() { return *world_; }

  private:
    static inline std::unique_ptr<world::World> world_;
};

}  // namespace testing_support
