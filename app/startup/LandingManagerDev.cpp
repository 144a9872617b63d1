// The developer aids: the console button, the test sign-ins and the developer account name.
#include <random>

#include "app/core/AddressableManager.h"
#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/PrefKeys.h"
#include "app/home/WaitingManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"

// Gives developers shortcuts past the normal sign-in and profile steps, and switches the debug
// displays. The two test sign-ins and MakeRandomUser stop at once unless
// AppSettings::DeveloperAids() is on; the sign-ins also need a configured id, which they hand to
// AddressableManager. MakeRandomUser puts a name and a blank photo in place before it calls
// GoSubmitCreateName. The console button here works by counting presses: a count of 2 or 7 shows
// the popup, 5 or 10 hides it, and the counts between change nothing.
void LandingManager::OnOffInAppConsole() {
    ++openCount;
    if (openCount % 5 == 2) consolePopupShown = true;
    if (openCount % 5 == 0) consolePopupShown = false;
}

// False means that no step was taken, because the aids are off or no test id is set.
bool LandingManager::DeveloperTestSignIn() {
    const std::string id = AppSettings::DeveloperTestAccountId();
    if (!AppSettings::DeveloperAids() || id.empty()) return false;
    engine::Log::Info("[dev] test sign-in");
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
    if (auto* sheet = floatingLogin.Get()) engine::Tween::MoveY(*sheet, -2500, 1.0);
    if (auto* blur = backgroundBlure.Get()) blur->enabled = false;
    if (auto* assets = AddressableManager::Instance.Get()) assets->GetSendBirdUser(id, false, false);
    // Unlike TestingLogin, this keeps the id in the preferences, so it is still there at the next
    // start.
    engine::Prefs::SetString(PrefKeys::HasBeenCreatedProfile, id);
    return true;
}

// The argument is ignored; the id comes from the settings.
void LandingManager::TestingLogin(std::string /*userID*/) {
    const std::string id = AppSettings::DeveloperTestAppleId();
    if (!AppSettings::DeveloperAids() || id.empty()) return;
    // This run only: nothing is stored, so the next start does not come back to it.
    if (auto* assets = AddressableManager::Instance.Get()) assets->GetSendBirdUser(id, false, false);
}

void LandingManager::MakeRandomUser() {
    if (!AppSettings::DeveloperAids()) return;
    engine::Log::Info("MakeRandom User!");
    for (auto* screen : {LandingCanvasGroup.Get(), FinishPairCanvasGroup.Get(),
                         StageOfRelationshipAndInterestCanvasGroup.Get()}) {
        if (screen) screen->SetActive(false);
    }
    if (auto* step = CreateProfileCanvasGroup.Get()) step->SetActive(true);
    engine::Handle<LandingManager> self(this);
    if (auto* confirm = confirmCreateProfileBtn.Get()) {
        // The old listeners go first: WireStepOne puts RelationshipStatus on this same button, and
        // one press would otherwise run both actions.
        confirm->onClick.RemoveAllListeners();
        confirm->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->GoSubmitCreateName(1);
        });
    }
    if (auto* pick = selectProfilePicBtn.Get()) {
        pick->onClick.RemoveAllListeners();
        pick->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->PickImage(0, false);
        });
    }
    // A blank photo, shown and stored as the own profile photo.
    auto blank = std::make_shared<engine::media::Texture>(256, 256);
    myTexture = blank;
    if (auto* picture = profilePicImg.Get()) {
        auto sprite = std::make_shared<engine::media::Sprite>();
        sprite->texture = blank;
        sprite->rect = {0, 0, 256, 256};
        sprite->pivot = {0.5f, 0.5f};
        picture->SetSprite(sprite);
        if (auto* group = picture->object().GetComponent<engine::AlphaGroup>()) group->alpha = 1;
    }
    // The flag is set only once the image is encoded and written, so a failure at either point
    // leaves it as it was.
    if (auto png = engine::media::EncodePng(*blank); png.Ok() && png.value &&
                                                      engine::DataFolder::Write("/profilePic.jpeg", *png.value)) {
        engine::Log::Info("Save new pic to storage");
        GameData::hasProfilePic = true;
    }
    // Seeded once per run and then reused. Both bounds are inclusive, so the name has five or six
    // digits, from 10000 to 999998.
    static std::mt19937 random{std::random_device{}()};
    username = std::to_string(std::uniform_int_distribution<int>(10000, 999998)(random));
    if (auto* label = myNameInput.Get()) label->SetText(username);
    if (auto* field = myNameInputField.Get()) field->SetTextWithoutNotify(username);
    GoSubmitCreateName(0);
}

void LandingManager::CheckDeveloperAccountName(const std::string& name) {
    const std::string developer = AppSettings::DeveloperAccountName();
    // An unset developer name ends the check here; otherwise an empty name would count as a match.
    if (developer.empty() || name != developer) return;
    engine::Log::Info("Disable Debuger");
    if (auto* canvas = debugerCanvas.Get()) canvas->SetActive(false);
}
