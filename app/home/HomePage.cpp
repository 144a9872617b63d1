// The home tab's controller: its creation and the small helpers its flows share.
#include "app/home/HomePage.h"

#include "app/core/DateText.h"
#include "app/core/EconomyServices.h"
#include "app/core/GameData.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Utf8.h"

HomePage::DataToSave HomePage::DefaultData() {
    DataToSave d;
    d.targetGameDescription = "Today Game";
    d.targetGameTitle = "Play Me";
    d.toDayDailyCheckenQuestion = "Daily poll of today";
    d.toDayDailyCheckenTitle = "daily check in";
    return d;
}

void HomePage::Awake() {
    // Every date of the plan is written and read in one fixed form (DateText), whatever the
    // device's language, so there is no culture to set here.
    appDataFilePath = engine::DataFolder::Root() + kAppDataPath;
    Instance = this;
    todaySubCatId = EconomyServices::RemoteInt("subCategory");
}

engine::Clock::LocalTime HomePage::ParseDate(std::string_view text, engine::Clock::LocalTime defaultValue) {
    return DateText::Parse(text).value_or(defaultValue);
}

std::string HomePage::Cut(const std::string& text, const std::string& suffix, size_t units) {
    if (engine::utf8::Utf16Length(text) <= units) return text + suffix;
    return engine::utf8::Utf16Prefix(text, units) + suffix;
}

std::string HomePage::FirstQuestion(const VelmorClass::Vl_Game& game) {
    return GlobalDataStore::GetLoc(GlobalDataStore::TranslationsToDictionary(game.content),
                                   GlobalDataStore::AppLanguage);
}

std::string HomePage::WithPartnerName(std::string text) {
    std::string partner = LxLocManager::text("Game/myPartner");
    const auto& me = GameData::myUser;
    // A partner whose record has not arrived yet (or has no name) is still "my partner".
    if (me && me->data && me->data->partnerId && GameData::myPartner && GameData::myPartner->name &&
        !GameData::myPartner->name->empty()) {
        partner = *GameData::myPartner->name;
    }
    static constexpr std::string_view kPlaceholder = "{Player2}";
    for (auto at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + partner.size())) {
        text.replace(at, kPlaceholder.size(), partner);
    }
    return text;
}

void HomePage::ShowMarks(std::vector<engine::Handle<engine::SceneObject>>& marks, int shown) {
    for (size_t i = 0; i < marks.size(); ++i) {
        if (auto* mark = marks[i].Get()) mark->SetActive(static_cast<int>(i) == shown);
    }
}

void HomePage::Wire(engine::Button* button, std::vector<std::function<void()>> actions) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    for (auto& action : actions) button->onClick.AddListener(std::move(action));
}
