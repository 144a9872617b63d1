// The pictures that ship with the app: every name a screen may ask the picture catalogue for
// (the fixed names, the welcome slides, the main categories' icons and backgrounds, the seed
// topics' icons and the daily poll's) is a real illustration; every illustration is a flat drawing
// of its own within the size limit; every icon of the icon table is a glyph of the icon font.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/kit/Theme.h"
#include "app/core/VelmorClass.h"
#include "app/kit/IconList.h"
#include "app/startup/MainCategories.h"
#include "app/kit/Pictures.h"
#include "app/startup/StartupScene.h"
#include "engine/json/Json.h"
#include "engine/media/ArtLibrary.h"
#include "engine/media/SvgPicture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/EngineTest.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// (type text, picture name) for every picture the catalogue must hold.
std::vector<std::pair<std::string, std::string>> RequiredPictures() {
    std::vector<std::pair<std::string, std::string>> names;
    for (const char* fixed : {"pairIcons", "shareCode", "pairingPopupHearts", "pairedPopupHearts", "inChatSticker",
                              "quizBG", "topicEntryBG"})
        names.emplace_back("LandingIcons", fixed);
    names.emplace_back("LandingSlider", "welcomeScreen00");
    // Daily-poll rows of the home notification list name their picture so.
    names.emplace_back("TopicIcon", "dailyPoll");
    for (const auto& row : MainCategories::table) {
        names.emplace_back("PackIcon", row.iconName());
        names.emplace_back("PackBG", row.iconBG());
        names.emplace_back("MainBGIcon", row.iconBG());
    }
    auto topics = engine::json::FromJson<std::vector<VelmorClass::VL_SUB_category>>(
        Read(Pictures::ContentFolder() + "/catalogue/subcategories.json"));
    EXPECT_TRUE(topics.Ok() && topics.value && !topics.value->empty()) << topics.error;
    if (topics.value)
        for (const auto& topic : *topics.value) names.emplace_back("TopicIcon", topic.iconName.value_or(""));
    return names;
}

bool IsIllustration(const std::shared_ptr<engine::media::Sprite>& sprite) {
    return sprite && dynamic_cast<engine::media::SvgPicture*>(sprite->vector.get()) != nullptr;
}

}  // namespace

TEST(PictureContent, EveryNameTheCatalogueMustHoldIsARealPicture) {
    testing_support::Harness harness;
    engine::media::ArtLibrary art(Pictures::ContentFolder() + "/art", Theme::mist);
    auto& icons = engine::SceneObject::Create("IconList").AddComponent<IconList>();
    EXPECT_EQ(icons.Fill(art, Pictures::ContentFolder() + "/art/catalogue.json"), "");
    EXPECT_EQ(harness.log.Count("[art]", engine::LogLevel::Error), 0);

    for (const auto& [type, name] : RequiredPictures()) {
        SCOPED_TRACE(type + " " + name);
        auto entry = icons.GetSprite(name, type);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(IsIllustration(entry->icon));
    }
    // The slides are numbered from 0 without a gap, as the carousel asks for them.
    ASSERT_FALSE(icons.landingSlider.empty());
    for (size_t i = 0; i < icons.landingSlider.size(); ++i)
        EXPECT_EQ(icons.landingSlider[i].imgname, "welcomeScreen0" + std::to_string(i));
}

TEST(PictureContent, EveryIllustrationIsAFlatDrawingWithinTheSizeLimit) {
    int count = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Pictures::ContentFolder() + "/art")) {
        if (file.path().extension() != ".svg") continue;
        SCOPED_TRACE(file.path().string());
        ++count;
        auto svg = engine::media::SvgPicture::Load(file.path());
        ASSERT_TRUE(svg.Ok()) << svg.error;
        auto size = (*svg.value)->NaturalSize();
        EXPECT_LE(std::max(size.x, size.y), engine::media::VectorPicture::kMaxSide);
        std::string text = Read(file.path());
        // No text inside pictures (texts are localised labels on top), and nothing from outside.
        EXPECT_EQ(text.find("<text"), std::string::npos);
        EXPECT_EQ(text.find("href"), std::string::npos);
        EXPECT_EQ(text.find("<image"), std::string::npos);
    }
    EXPECT_GT(count, 0);
}

TEST(PictureContent, EveryIconOfTheTableIsAGlyphOfTheIconFont) {
    auto& icons = Pictures::Icons();
    ASSERT_FALSE(icons.table().empty());
    for (const auto& [name, glyph] : icons.table()) {
        SCOPED_TRACE(name + " -> " + glyph);
        EXPECT_TRUE(icons.Has(name));
    }
}

TEST(PictureContent, StartUpScreenStandsOnTheThemeAndTheCatalogue) {
    testing_support::Harness harness;
    BuildStartupScene(harness.scene());
    ASSERT_TRUE(IconList::Instance);
    EXPECT_TRUE(IsIllustration(IconList::Instance->GetSprite("welcomeScreen00", "LandingSlider")->icon));
    auto* main = harness.scene().Find("Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Find("Background")->GetComponent<engine::Image>()->color, Theme::paper);
    // The splash on the loading overlay, which covers the screen while the app starts.
    auto* splash = harness.scene().Find("Loading");
    ASSERT_TRUE(splash);
    auto* overlay = splash->Find("LoadingOverlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetComponent<engine::Image>()->color, Theme::paper);
    auto* hearts = overlay->Find("Hearts")->GetComponent<engine::Image>();
    EXPECT_TRUE(IsIllustration(hearts->sprite));
    EXPECT_GT(hearts->spriteSize.x, 0);
    auto* loading = overlay->Find("Loading")->GetComponent<engine::Label>();
    EXPECT_EQ(loading->color, Theme::inkSoft);
    EXPECT_EQ(loading->fontSize, Theme::body.size);
    EXPECT_EQ(harness.log.Count("[art]", engine::LogLevel::Error), 0);
}
