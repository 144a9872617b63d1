// The onboarding questionnaire: welcome, name-photo-gender, how long and status, interests.
// Each confirm passes a soft gate: pressed with nothing set on its step, it shows the step's hint
// once and lets the next press go on with the defaults.
#include <algorithm>
#include <array>

#include "app/core/AppSettings.h"
#include "app/core/GameData.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/OnlineClients.h"
#include "app/kit/ChoicePill.h"
#include "app/kit/InterestTile.h"
#include "app/kit/LabelledButton.h"
#include "app/startup/LandingManager.h"
#include "app/startup/OnBoardAnimation.h"
#include "engine/core/Log.h"
#include "engine/ui/AlphaGroup.h"

namespace {

// Takes a new user through the questionnaire by switching one screen object on and the others off.
// GoNextFromFirstPage opens and wires step one, RelationshipStatus stores its answers and opens
// the second, and OpenInterestPanel stores the relationship length and opens the interests. The
// steps share userSetInformation: picking a gender, a length or an interest sets it, a confirm
// tests it, and moving on clears it for the next step. SelectLastCanvas notes the visible screen
// for BackScreen, so it must run before the screens are switched.
bool Shown(const engine::Handle<engine::SceneObject>& screen) {
    auto* s = screen.Get();
    return s && s->activeSelf();
}

// The gender pill a label of allGenderButtonsText belongs to: the label's parent is the pill.
kit::ChoicePill* PillOf(const engine::Handle<engine::Label>& label) {
    auto* l = label.Get();
    auto* pill = l ? l->object().parent() : nullptr;
    return pill ? pill->GetComponent<kit::ChoicePill>() : nullptr;
}

// The pages of the relationship status picker.
std::array<std::string, 4> StatusTexts() {
    return {LxLocManager::text("OnBoarding/status0"), LxLocManager::text("OnBoarding/status1"),
            LxLocManager::text("OnBoarding/status2"), LxLocManager::text("OnBoarding/status3")};
}

// Tile i under the interest grid stands for interest i.
kit::InterestTile* TileAt(const engine::Handle<engine::SceneObject>& interestController, int index) {
    auto* grid = interestController.Get();
    // An index outside the grid gives null. The negative test has to come before the cast to
    // size_t, which would turn -1 into a huge number.
    if (!grid || index < 0 || index >= static_cast<int>(grid->childCount())) return nullptr;
    return grid->GetChild(static_cast<size_t>(index))->GetComponent<kit::InterestTile>();
}

}  // namespace

void LandingManager::ShowScreen(const engine::Handle<engine::SceneObject>& screen, bool shown) {
    auto* s = screen.Get();
    if (!s) return;
    s->SetActive(shown);
    // A fade may have left the group transparent or closed to input, so showing restores both.
    // Hiding leaves the group untouched.
    if (auto* group = shown ? s->GetComponent<engine::AlphaGroup>() : nullptr) {
        group->alpha = 1;
        group->interactable = group->blocksRaycasts = true;
    }
}

// The upper bounds are exclusive and tested in rising order: 19 gives the lessThan text, 20
// already the 6months text, 59 gives "1 - 2" and 98 the moreThan text.
std::string LandingManager::AgeText(float v) {
    const std::string years = LxLocManager::text("OnBoarding/years");
    if (v < 20) return LxLocManager::text("OnBoarding/lessThan");
    if (v < 45) return LxLocManager::text("OnBoarding/6months");
    if (v < 60) return "1 - 2 " + years;
    if (v < 80) return "3 - 5 " + years;
    if (v < 98) return "6 - 10 " + years;
    return LxLocManager::text("OnBoarding/moreThan");
}

// Keeps the order of the list and the trailing comma: {4, 0} gives "fun,communication,". Numbers
// outside 0 to 5 are skipped, and a repeated number repeats its word.
std::string LandingManager::GoalsText(const std::vector<int>& interests) {
    static const std::array<const char*, 6> words{"communication,", "older,", "bedroom,",
                                                  "deeper,",        "fun,",   "finance,"};
    std::string goals;
    for (int i : interests) {
        if (i >= 0 && i < static_cast<int>(words.size())) goals += words[static_cast<size_t>(i)];
    }
    return goals;
}

engine::Routine LandingManager::GoNextFromFirstPage() {
    auto params = GetEventNormalParameters();
    LudraAnalyticsManager::Send("Onboarding", "WelcomePlay", params);
    LudraAnalyticsManager::Send("Onboarding", "ScreenOneOpen", params);
    co_await engine::WaitSeconds(0.5);
    SelectLastCanvas();
    ShowScreen(LandingCanvasGroup, false);
    ShowScreen(CreateProfileCanvasGroup, true);
    ShowScreen(FinishPairCanvasGroup, false);
    ShowScreen(StageOfRelationshipAndInterestCanvasGroup, false);
    WireStepOne();
    if (auto* animation = onBoardAnimation.Get()) animation->OnboardFirstPhase();
    ++screenNumber;
}

void LandingManager::WireStepOne() {
    // The listeners outlive this call, so they hold a handle, look the manager up at each click
    // and do nothing once it is gone.
    engine::Handle<LandingManager> self(this);
    auto wire = [](const engine::Handle<engine::Button>& button, std::function<void()> action) {
        if (auto* b = button.Get()) {
            // Step one can be entered more than once; without clearing, a press would run its
            // action once for each entry.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(action));
        }
    };
    wire(confirmCreateProfileBtn, [self] {
        if (auto* me = self.Get()) me->StartRoutine(me->RelationshipStatus());
    });
    auto openChooser = [self] {
        if (auto* me = self.Get()) ShowScreen(me->SelectImageUIGO, true);
    };
    wire(selectProfilePicBtn, openChooser);
    wire(selectProfilePicSmallBtn, openChooser);
    wire(closeSelectImageUI, [self] {
        if (auto* me = self.Get()) ShowScreen(me->SelectImageUIGO, false);
    });
    wire(selectImageFromGallry, [self] {
        if (auto* me = self.Get()) me->PickImage(0, false);
    });
    wire(selectImageFromCamera, [self] {
        if (auto* me = self.Get()) me->PickImage(0, true);
    });
}

// The first change earns XP, and the flag keeps later keystrokes from adding more.
void LandingManager::OnBoardingNameChanged() {
    if (nameChanged) return;
    nameChanged = true;
    AddXP();
}

// With no field, or an empty one, the button is switched off. Code that sets the text without
// notifying calls this itself, as StartOnboardingPrefilled does.
void LandingManager::CheckMyNameInputField() {
    auto* field = myNameInputField.Get();
    if (auto* confirm = confirmCreateProfileBtn.Get())
        confirm->SetInteractable(field && !field->text().empty());
}

void LandingManager::SelectGender(std::string genderValue) {
    selectedGender = genderValue;
    userSetInformation = true;
    if (!genderSelected) {
        genderSelected = true;
        AddXP();
    }
    // The labels are expected in the order Female, Male, other. "Male" gives 1, so the second pill
    // is selected and the rest are cleared; an unknown value falls to the third.
    const size_t chosen = genderValue == "Male" ? 1 : genderValue == "Female" ? 0 : 2;
    for (size_t i = 0; i < allGenderButtonsText.size(); ++i) {
        if (auto* pill = PillOf(allGenderButtonsText[i])) pill->SetSelected(i == chosen);
    }
}

engine::Routine LandingManager::RelationshipStatus() {
    if (!userSetInformation) {
        ShowScreen(fillOptionsHint, true);
        // Set although nothing was chosen: this is what lets the second press through.
        userSetInformation = true;
        co_return;
    }
    OnlineClients::TrackAttribution("OnboardingStep1");
    OutroButtonAnimation(confirmCreateProfileBtn.Get());
    if (auto* animation = onBoardAnimation.Get()) animation->FadeOutFirstPhase();
    // Leaves time for the fade-out before the screens switch. The answers are read after it, so a
    // change made during the fade still counts.
    co_await engine::WaitSeconds(0.6);
    ShowScreen(fillOptionsHint, false);
    // OpenInterestPanel tests the same flag, so the second step has to start with it cleared or
    // its hint would never show.
    userSetInformation = false;
    const std::string name = myNameInputField.Get() ? myNameInputField->text() : std::string();
    // The length is counted in bytes: "A" becomes GUEST, while "Al" is kept.
    username = name.size() > 1 ? name : "GUEST";
    if (!AppSettings::DeveloperAccountName().empty() && username == AppSettings::DeveloperAccountName()) {
        if (auto* canvas = debuggerCanvas.Get()) canvas->SetActive(false);
        engine::Log::Info("Disable Debuger");
    }
    country =
        GameData::user_info && GameData::user_info->countryCode ? *GameData::user_info->countryCode : "NA";
    gender = selectedGender;
    auto* preview = profilePicImg.Get();
    // Null when the preview has no sprite, as after ResetProfileCreatePage.
    userProfilePicImg = preview && preview->sprite ? VelmorClass::Picture(preview->sprite) : nullptr;
    OpenStageOfRealationship();
}

void LandingManager::OpenStageOfRealationship() {
    ShowScreen(LandingCanvasGroup, false);
    ShowScreen(CreateProfileCanvasGroup, false);
    ShowScreen(FinishPairCanvasGroup, false);
    ShowScreen(StageOfRelationshipAndInterestCanvasGroup, true);
    if (auto* animation = onBoardAnimation.Get()) animation->OnboardSecondPhase();
}

// Only the first move earns XP. The label is more than display: OpenInterestPanel reads its text
// back as relationshipAge, so the two must stay in step.
void LandingManager::RelationAgeSliderOnChange() {
    if (!relationSlided) {
        relationSlided = true;
        AddXP();
    }
    if (auto* slider = relationAgeSlider.Get(); slider && relationAgeText.Get()) {
        relationAgeText->SetText(AgeText(slider->value()));
    }
    userSetInformation = true;
}

void LandingManager::MoveStatusPicker(int step) {
    const auto pages = StatusTexts();
    const int count = static_cast<int>(pages.size());
    // The remainder keeps the sign of the left side, so count is added before the second modulo.
    // From page 0, step -1 gives -1, then 3, the last page; from page 3, step 1 wraps to 0.
    statusPage = ((statusPage + step) % count + count) % count;
    // RelationShipStatus, with a capital S, takes the page's text; it is not the
    // RelationshipStatus routine that confirms step one.
    RelationShipStatus(pages[static_cast<size_t>(statusPage)]);
}

engine::Routine LandingManager::OpenInterestPanel() {
    if (!userSetInformation) {
        ShowScreen(fillOptionsHint1, true);
        userSetInformation = true;
        co_return;
    }
    OnlineClients::TrackAttribution("OnboardingStep2");
    const std::string age = relationAgeText.Get() ? relationAgeText->text() : std::string();
    const std::string status = relationShipStatus.Get() ? relationShipStatus->text() : std::string();
    // Each event gets its own parameters, so the time does not leak into the status event.
    auto howLong = GetEventNormalParameters();
    howLong["time"] = age;
    LudraAnalyticsManager::Send("Onboarding", "Howlongtap", howLong);
    auto statusTap = GetEventNormalParameters();
    statusTap["status"] = status;
    LudraAnalyticsManager::Send("Onboarding", "Statustap", statusTap);
    LudraAnalyticsManager::Send("Onboarding", "Continue", GetEventNormalParameters());
    OutroButtonAnimation(confirmRelationStatusBtn.Get());
    if (auto* animation = onBoardAnimation.Get()) animation->FadeOutSecondPhase();
    co_await engine::WaitSeconds(0.6);
    ShowScreen(fillOptionsHint1, false);
    userSetInformation = false;
    // Read again after the wait, so the stored value can differ from the one sent above if the
    // slider moved during the fade.
    relationshipAge = relationAgeText.Get() ? relationAgeText->text() : std::string();
    ShowScreen(LandingCanvasGroup, false);
    ShowScreen(CreateProfileCanvasGroup, false);
    ShowScreen(FinishPairCanvasGroup, false);
    ShowScreen(StageOfRelationshipAndInterestCanvasGroup, false);
    ShowScreen(InterestPanelCanvasGroup, true);
    if (auto* animation = onBoardAnimation.Get()) animation->OnboardThirdPhase();
}

void LandingManager::ShowInterestTileSelected(int index, bool selected) {
    if (auto* tile = TileAt(interestController, index)) tile->SetSelected(selected);
}

// The finish label (the third child of the finish button's holder) with its icon, at (x, -120).
void LandingManager::SetFinishLabel(const std::string& term, bool iconShown, float x) {
    auto* button = finishUp.Get();
    auto* holder = button ? button->object().parent() : nullptr;
    if (auto* finish = holder ? holder->GetComponent<kit::LabelledButton>() : nullptr)
        finish->SetLabel(term, iconShown, {x, -120});
}

void LandingManager::SelectInterest(int interestIndex) {
    auto* tile = TileAt(interestController, interestIndex);
    // Has to be read before the tile is toggled, because it also decides the opacity and whether
    // the index is added or removed.
    const bool wasSelected = tile && tile->IsSelected();
    ShowInterestTileSelected(interestIndex, !wasSelected);
    if (tile) tile->SetBodyAlpha(wasSelected ? 0.8f : 1.f);
    if (wasSelected) {
        if (auto it = std::find(selectedInterests.begin(), selectedInterests.end(), interestIndex);
            it != selectedInterests.end()) {
            selectedInterests.erase(it);
        }
    } else {
        selectedInterests.push_back(interestIndex);
    }
    // Stays enabled when the last interest is unselected again; EmptyAllOnboardingSlots switches
    // it off.
    if (auto* finish = finishUp.Get()) finish->SetInteractable(true);
    userSetInformation = true;
    SetFinishLabel(LxLocManager::text("OnBoarding/selectPhotoDone") + "!", false, 443);
    engine::Log::Info("Select Intrest!");
}

// The first active screen in the order tested wins. If none is active, lastCanvas keeps its
// earlier value.
void LandingManager::SelectLastCanvas() {
    if (Shown(LandingCanvasGroup)) {
        lastCanvas = LandingCanvasGroup;
        OnlineClients::TrackAttribution("Welcome");
        return;
    }
    for (const auto* screen : {&CreateProfileCanvasGroup, &PartnerCodeCanvasGroup, &FinishPairCanvasGroup,
                               &StageOfRelationshipAndInterestCanvasGroup, &LoginPanelCanvasGroup}) {
        if (Shown(*screen)) {
            lastCanvas = *screen;
            return;
        }
    }
}

void LandingManager::BackScreen() {
    engine::Log::Info("BackScreen! to {}", screenNumber - 1);
    for (const auto* screen :
         {&LandingCanvasGroup, &CreateProfileCanvasGroup, &FinishPairCanvasGroup,
          &StageOfRelationshipAndInterestCanvasGroup, &LoginPanelCanvasGroup, &CreateAccountCanvasGroup}) {
        ShowScreen(*screen, false);
    }
    // Comes after the loop because lastCanvas may be among the screens just hidden. A single
    // screen is remembered, not a history, so a second call shows the same one.
    ShowScreen(lastCanvas, true);
}

void LandingManager::ResetProfileCreatePage() {
    if (auto* field = myNameInputField.Get()) field->SetTextWithoutNotify("");
    if (auto* preview = profilePicImg.Get()) {
        preview->ClearSprite();
        // The picture is made invisible while it has no sprite; MakeRandomUser sets the alpha back
        // to 1 with its photo.
        if (auto* group = preview->object().GetComponent<engine::AlphaGroup>()) group->alpha = 0;
    }
}

// Puts the answers back to their start without raising change events, hence the WithoutNotify
// setters. The flags nameChanged, genderSelected and relationSlided are left alone, so XP already
// earned is not given twice.
void LandingManager::EmptyAllOnboardingSlots() {
    if (auto* field = myNameInputField.Get()) field->SetTextWithoutNotify("");
    if (auto* field = selfIdInputField.Get()) field->SetTextWithoutNotify("");
    if (auto* slider = relationAgeSlider.Get()) slider->SetValueWithoutNotify(0);
    // The slider was reset silently, so its label is written by hand, with the same text that
    // AgeText(0) gives.
    if (auto* age = relationAgeText.Get()) age->SetText(LxLocManager::text("OnBoarding/lessThan"));
    for (auto& label : allGenderButtonsText) {
        if (auto* pill = PillOf(label)) pill->SetSelected(false);
    }
    // No pill is lit for this value, yet it is the gender stored if the user passes the step
    // without choosing.
    selectedGender = "Prefer not to tell";
    if (auto* grid = interestController.Get()) {
        for (size_t i = 0; i < grid->childCount(); ++i) {
            ShowInterestTileSelected(static_cast<int>(i), false);
            // The index leaves the list along with the tile's mark, so that the next tap on the
            // tile adds it afresh.
            if (auto it = std::find(selectedInterests.begin(), selectedInterests.end(), static_cast<int>(i));
                it != selectedInterests.end()) {
                selectedInterests.erase(it);
            }
        }
    }
    if (auto* finish = finishUp.Get()) finish->SetInteractable(false);
    SetFinishLabel(LxLocManager::text("OnBoarding/continue"), true, 400);
    userSetInformation = false;
}

void LandingManager::StartOnboardingPrefilled(std::string name, std::optional<std::string> outsideAppleId,
                                              std::optional<std::string> outsideFacebookId,
                                              std::optional<std::string> outsideEmail) {
    username = std::move(name);
    if (auto* field = myNameInputField.Get()) field->SetTextWithoutNotify(username);
    // The field was filled without notifying, so the confirm button is brought up to date by hand.
    CheckMyNameInputField();
    // An absent Apple or Facebook id keeps the one already held, while the email is replaced even
    // when none is given.
    if (outsideAppleId) appleId = std::move(outsideAppleId);
    if (outsideFacebookId) facebookId = std::move(outsideFacebookId);
    email = std::move(outsideEmail);
    country =
        GameData::user_info && GameData::user_info->countryCode ? *GameData::user_info->countryCode : "NA";
    platform = "Android";
    // A first value only: RelationshipStatus sets username, country and gender again when step one
    // is confirmed.
    gender = selectedGender;
    StartRoutine(GoNextFromFirstPage());
    OutroButtonAnimation(finishLandingBtn.Get());
}
