#pragma once
// The real start-up scene on the app fixture, against a fresh in-process world; and a picture
// queued as what a person picks from the gallery.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/app/core/WorldPhoneTest.h"
#include "app/home/UIManager.h"
#include "app/startup/InternetChecker.h"
#include "app/startup/LandingManager.h"
#include "app/startup/StartupScene.h"
#include "engine/device/Script.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/AtomicFile.h"

class StartupSceneTest : public WorldPhoneTest {
  protected:
    void SetUp() override {
        WorldPhoneTest::SetUp();
        LandingManager::gamesLoaded = false;
        LandingManager::forceChat = false;
    }
    void TearDown() override {
        InternetChecker::sender = nullptr;
        WorldPhoneTest::TearDown();
    }
    void BuildScene() {
        scene().SetBuilder(BuildStartupScene);
        scene().Build();
    }
    // The home pages under the page shell: one, however often it was asked for.
    int HomePages() const {
        int n = 0;
        auto* pages = UIManager::Instance->object().Find("Pages");
        for (size_t i = 0; pages && i < pages->childCount(); ++i)
            n += pages->GetChild(i)->name() == "HomePage";
        return n;
    }
};

// Writes a square picture of `rgba` to `path` and queues it as the person's gallery pick, cropped
// as it is.
inline void QueueGalleryPhoto(const std::string& path, std::uint32_t rgba) {
    engine::media::Texture texture(300, 300, rgba);
    const auto png = *engine::media::EncodePng(texture).value;
    ASSERT_TRUE(engine::AtomicFile::Write(path, std::string(png.begin(), png.end())).empty());
    engine::device::Script::QueueGalleryPick(path);
    engine::device::Script::QueueCrop(engine::device::CropAnswer::Accept());
}
