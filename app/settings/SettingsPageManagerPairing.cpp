// Pairing from the settings page: the add-partner button opens the landing pairing sheet; the
// page's own add-partner panel joins by code through the same protocol and ends on the page's
// paired panel.
#include "app/core/ApiManager.h"
#include "app/core/GameData.h"
#include "app/core/HttpUtility.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/home/WaitingManager.h"
#include "app/pairing/PairingManager.h"
#include "app/settings/SettingsPageManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Utf8.h"

namespace {

// Accepts null, so callers can pass a handle's Get() result directly.
void SetShown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Decoding first keeps a multi-byte letter whole: "Émile" gives "É", which is two bytes in UTF-8.
// The empty test has to come before front(), which needs at least one element.
std::string Initial(const std::optional<std::string>& name) {
    if (!name || name->empty()) return {};
    return engine::utf8::Encode(engine::utf8::Decode(*name).front());
}

// The search resumes behind the inserted text, so a name that itself contains the placeholder is
// not expanded again and the loop ends. `what` must not be empty, as empty text is found at every
// position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Empty without an account or a code. PairingTask compares with it only after the length check, so
// an empty own code never matches the typed one.
std::string OwnCode() {
    if (!GameData::myUser || !GameData::myUser->data) return {};
    return GameData::myUser->data->myPairCode.value_or("");
}

void ShowWaiting() {
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->ShowWaiting(true);
}

void HideWaiting() {
    if (auto* waiting = WaitingManager::Instance.Get()) waiting->HideWaiting();
}

}  // namespace

void SettingsPageManager::OpenAddPartner() {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    // The landing screens are switched off once an account is restored; the sheet is one of them.
    landing->object().SetActive(true);
    landing->OpenPackFloating(false);
}

void SettingsPageManager::ShowAddPartnerPanel() {
    auto* group = addPartnerCanvasGroup.Get();
    if (!group) return;
    // A fade still running from BackFromAddPartner would go on lowering the alpha that is set
    // next.
    engine::Tween::Kill(*group);
    group->alpha = 1;
    group->object().SetActive(true);
    if (auto* field = myCodeInput.Get()) field->SetText(OwnCode());
}

// Exactly one of the two buttons shows: confirm at six units, select at any other length. The
// count is in UTF-16 units, not bytes, so "ABC12é" is complete although it takes seven bytes.
void SettingsPageManager::CheckingPartnerCodeInput() {
    auto* field = partnerCodeInput.Get();
    if (!field) return;
    const bool complete = engine::utf8::Utf16Length(field->text()) == 6;
    if (complete) engine::Log::Info("myPartnerInput.text.Length == 6");
    if (auto* select = selectPartnerInputBtn.Get()) select->object().SetActive(!complete);
    if (auto* confirm = confirmAddPartnerBtn.Get()) confirm->object().SetActive(complete);
}

void SettingsPageManager::SelectPartnerCode() {
    if (auto* field = partnerCodeInput.Get()) field->ActivateInputField();
}

void SettingsPageManager::Pairing() { PairingTask(); }

// Wraps PairingManager's run in the page's own panels. That run returns no result, so the state
// before it is kept and compared with the state after it to tell whether a join took place.
engine::Task<void> SettingsPageManager::PairingTask() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("Click Pairing");
    // A missing field gives empty text, which the length check then turns away.
    const std::string code = partnerCodeInput ? partnerCodeInput->text() : std::string();
    if (engine::utf8::Utf16Length(code) != 6) {
        engine::Log::Info("Please type 6 digit. partner code.");
        co_return;
    }
    if (code == OwnCode()) {
        ShowPopupPartnerCodeNotFound();
        co_return;
    }
    // A phone that has been paired before does not join from here.
    if (engine::Prefs::HasKey(PrefKeys::HasCouple)) {
        ShowWaiting();
        HideWaiting();
        co_return;
    }
    auto* pairing = PairingManager::Instance.Get();
    auto* landing = LandingManager::Instance.Get();
    if (!pairing || !landing || !GameData::myUser || !GameData::myUser->data) co_return;
    // Both are copied before the run, which overwrites the relation and the user record in
    // GameData.
    const std::optional<VelmorClass::Relation> previous = GameData::myRelation;
    const int previousId = GameData::myUser->data->relation;
    ShowWaiting();
    // Resumes when the whole protocol has ended, including its wait for the partner's record, so
    // the waiting screen stays up until then.
    co_await pairing->PairingTask(code, landing->pathPartnerImg, "User");
    // The page's own panels stand for the sheet's popups.
    if (auto* l = LandingManager::Instance.Get()) {
        SetShown(l->PopupPairingFaild.Get(), false);
        SetShown(l->PopupConnecting.Get(), false);
    }
    // With relation 40 before the run, relation 50 and a partner afterwards means joined. Still 40
    // without a partner leads to the not-found panel; still 40 with a partner opens the paired
    // panel and skips the clearing of the old code.
    const bool joined = GameData::myUser && GameData::myUser->data && GameData::myUser->data->partnerId &&
                        GameData::myUser->data->relation != previousId;
    if (!joined) {
        HideWaiting();
        // Nothing was joined: an unknown code, or a relation another account holds.
        if (!GameData::myUser || !GameData::myUser->data || !GameData::myUser->data->partnerId) {
            ShowPopupPartnerCodeNotFound();
            co_return;
        }
        FinishPairing();
        co_return;
    }
    // The relation this account left can no longer be found by its code. It is cleared as the
    // service holds it now, and only while it is still this account's open relation: the code
    // owner's phone may have retired it already, and sending the copy held since the start would
    // make a retired relation active again.
    if (previous && previous->id == previousId && previous->id != 0 && ApiManager::Instance.Get()) {
        auto current = co_await ApiManager::Instance->GetRelation(previousId);
        const int myId = GameData::myUser ? GameData::myUser->id : 0;
        // The owner's phone puts itself in the second place before it retires the relation, so the
        // `user2` test already stops this write once that has begun. The code test stops it when
        // the code has changed since the run started.
        if (current.Success && current.Payload && current.Payload->active && current.Payload->user1 == myId &&
            !current.Payload->user2 && current.Payload->code == previous->code && ApiManager::Instance.Get()) {
            VelmorClass::Relation cleared = *current.Payload;
            cleared.code.reset();
            // The join stands whatever this gives; a failure only leaves the old relation with its
            // code.
            auto put = co_await ApiManager::Instance->UpdateRelation(cleared);
            if (put.Success) engine::Log::Info("old realation has been cleared.");
        }
    }
    if (GameData::myPartner) engine::Log::Info("My partner is {}", GameData::myPartner->name.value_or(""));
    HideWaiting();
    FinishPairing();
}

void SettingsPageManager::ShowPopupPartnerCodeNotFound() { SetShown(notFoundCodePanel.Get(), true); }

// Shows the couple from GameData and resets the code entry for the next visit. It runs for a fresh
// join and also when the account turns out to have a partner already.
void SettingsPageManager::FinishPairing() {
    if (auto* group = addPartnerCanvasGroup.Get()) group->object().SetActive(false);
    SetShown(FinishPairingCanvasGroup.Get(), true);
    // Stands in for a missing record, giving no picture and empty names. It is static because `me`
    // and `partner` are references that may bind to it.
    static const VelmorClass::User kNobody;
    const auto& me = GameData::myUser ? *GameData::myUser : kNobody;
    const auto& partner = GameData::myPartner ? *GameData::myPartner : kNobody;
    for (auto [image, picture] : {std::pair{finishPairMyProfileImg.Get(), me.profileImg},
                                  std::pair{finishPairMyPartnerImg.Get(), partner.profileImg}}) {
        if (!image) continue;
        // The records hold their picture as a pointer to const, while the image takes a non-const
        // one.
        image->SetSprite(std::const_pointer_cast<engine::media::Sprite>(picture));
        image->enabled = static_cast<bool>(picture);
    }
    if (auto* l = myShortNameFinishPairTmp.Get()) l->SetText(Initial(me.name));
    if (auto* l = partnerShortNameFinishPairTmp.Get()) l->SetText(Initial(partner.name));
    // The blank pictures show exactly when the real ones are absent.
    SetShown(blankProfilePicFinishPairObj.Get(), !me.profileImg);
    SetShown(blankPartnerProfilePicFinishPairObj.Get(), !partner.profileImg);
    if (auto* l = finishPairTmp.Get()) {
        l->SetText("");
        std::string text = LxLocManager::text("Profile Setting/Paired success desc");
        ReplaceAll(text, "{partner}", partner.name.value_or(""));
        ReplaceAll(text, "{me}", me.name.value_or(""));
        l->SetText(std::move(text));
    }
    if (auto* close = closePairingBtn.Get()) {
        // The panel can be opened more than once, and without this each opening would add another
        // listener. The listener holds a handle, not `this`, because the page may be destroyed
        // before the button is pressed.
        close->onClick.RemoveAllListeners();
        engine::Handle<SettingsPageManager> handle(this);
        close->onClick.AddListener([handle] {
            if (auto* page = handle.Get()) page->ClosePairingPage();
        });
    }
    // Puts the buttons in the state CheckingPartnerCodeInput gives for an empty field.
    if (auto* field = partnerCodeInput.Get()) field->SetText("");
    if (auto* select = selectPartnerInputBtn.Get()) select->object().SetActive(true);
    if (auto* confirm = confirmAddPartnerBtn.Get()) confirm->object().SetActive(false);
}

void SettingsPageManager::ClosePairingPage() {
    if (auto* group = addPartnerCanvasGroup.Get()) group->object().SetActive(false);
    SetShown(FinishPairingCanvasGroup.Get(), false);
}

void SettingsPageManager::BackFromAddPartner() { BackFromAddPartnerTask(); }

engine::Task<void> SettingsPageManager::BackFromAddPartnerTask() {
    auto self = co_await engine::Bind(this);
    auto* group = addPartnerCanvasGroup.Get();
    if (!group) co_return;
    // The panel stays active during the quarter-second fade and is hidden after it; its handle is
    // resolved again because the wait may outlast the object.
    co_await engine::Tween::Fade(*group, 0, 0.25).AsTask();
    if (auto* g = addPartnerCanvasGroup.Get()) g->object().SetActive(false);
}

engine::Task<void> SettingsPageManager::GetSendbirdUser(int useriwant) {
    auto self = co_await engine::Bind(this);
    std::vector<std::string> ids;
    ids.push_back(std::to_string(useriwant));
    auto users = co_await LandingManager::Chat().GetUsers(std::move(ids));
    if (!users.Ok()) {
        engine::Log::Info("Load User Fail : {}", users.error ? users.error->message : std::string());
        co_return;
    }
    // An address shorter than three characters counts as no picture, and the partner record keeps
    // what it has.
    if (!users.value || users.value->empty() || users.value->front().profileUrl.size() < 3) co_return;
    co_await LoadPartnerPicture(users.value->front().profileUrl);
}

engine::Task<void> SettingsPageManager::LoadPartnerPicture(std::string address) {
    auto picture = co_await HttpUtility::GetTextureAsync(address);
    // The partner is tested after the download, since the record may have been cleared while it
    // ran.
    if (!picture.Success || !picture.Texture || !GameData::myPartner) co_return;
    GameData::myPartner->profileImg =
        std::make_shared<engine::media::Sprite>(engine::media::Sprite::Whole(picture.Texture));
}

void SettingsPageManager::CopyPairedID() { CopyPairedIDTask(); }

engine::Task<void> SettingsPageManager::CopyPairedIDTask() {
    auto self = co_await engine::Bind(this);
    auto* group = copyPairIdCanvasGroup.Get();
    auto* popup = copyPairIdPopupObj.Get();
    if (!group || !popup) co_return;
    // Stops a fade left from an earlier press before the alpha starts again from 0.
    engine::Tween::Kill(*group);
    group->alpha = 0;
    popup->SetActive(true);
    co_await engine::Tween::Fade(*group, 1, 0.2).AsTask();
    // The code reaches the clipboard once the 0.2 second fade-in has ended, not at the press.
    engine::device::Device::SetClipboard(OwnCode());
    co_await engine::Delay(2000);
    // Two seconds have passed, so the group is looked up again before it is faded.
    group = copyPairIdCanvasGroup.Get();
    if (!group) co_return;
    co_await engine::Tween::Fade(*group, 0, 0.2).AsTask();
    if (auto* p = copyPairIdPopupObj.Get()) p->SetActive(false);
}
