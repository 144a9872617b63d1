#pragma once
// The settings page's controller: the profile, the relationship and the pairing from the page.
// This file carries what the start-up and pairing flows call of it; the page itself is built
// with the settings subsystem.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

class SettingsPageManager : public engine::Behaviour {
  public:
    static inline engine::Handle<SettingsPageManager> Instance;
    // The page's unpair and add-partner buttons (one of them shows) and the unpair confirmation's
    // confirm button.
    engine::Handle<engine::SceneObject> unpairBtn;
    engine::Handle<engine::SceneObject> addPartnerBtn;
    engine::Handle<engine::Button> confirmUnpairButton;
    // The relationship stage chosen on the page (the stage picker writes its page's label here).
    std::string relationshipStage;

    void Awake() override { Instance = this; }

    // The unpair confirmation: sends the unpair marker to the partner, then after 900 ms shows
    // the add-partner button instead of the unpair one, after 600 ms more unpairs this phone and
    // removes the settings page. Returns at once.
    void ConfirmUnpair();

    // Re-initialises the page for the reloaded account: the add-partner button shows exactly
    // when the account has no partner, the unpair button exactly when it has one.
    void ReOpenSettings();

    // ---- pairing from the settings page ----
    // Builds the add-partner panel, its not-found panel, the copied-code popup and the paired
    // panel under `root` (SettingsPairingView.cpp), all hidden.
    void BuildPairingPanels(engine::SceneObject& root);
    engine::Handle<engine::AlphaGroup> addPartnerCanvasGroup;
    engine::Handle<engine::TextInput> myCodeInput;
    engine::Handle<engine::TextInput> partnerCodeInput;
    engine::Handle<engine::Button> copyMyCodeBtn;
    engine::Handle<engine::Button> selectPartnerInputBtn;
    engine::Handle<engine::Button> confirmAddPartnerBtn;
    engine::Handle<engine::Button> backFromAddPartner;
    engine::Handle<engine::SceneObject> FinishPairingCanvasGroup;
    engine::Handle<engine::Button> closePairingBtn;
    engine::Handle<engine::Image> finishPairMyProfileImg;
    engine::Handle<engine::Image> finishPairMyPartnerImg;
    engine::Handle<engine::Label> finishPairTmp;
    engine::Handle<engine::SceneObject> notFoundCodePanel;
    engine::Handle<engine::Label> myShortNameFinishPairTmp;
    engine::Handle<engine::Label> partnerShortNameFinishPairTmp;
    engine::Handle<engine::SceneObject> blankProfilePicFinishPairObj;
    engine::Handle<engine::SceneObject> blankPartnerProfilePicFinishPairObj;
    engine::Handle<engine::SceneObject> copyPairIdPopupObj;
    engine::Handle<engine::AlphaGroup> copyPairIdCanvasGroup;

    // The add-partner button: slides in the landing pairing sheet as it was last wired.
    void OpenAddPartner();
    // Shows the add-partner panel at full opacity with the own code in its field.
    void ShowAddPartnerPanel();
    void CheckingPartnerCodeInput();
    void SelectPartnerCode();
    // The confirm button: runs the join; returns at once.
    void Pairing();
    // The join: the pairing sheet's own join with the typed code, refused on a phone that has
    // stored "HasCouple"; a join that moved this account to the partner's relation empties the
    // code of the relation it left.
    engine::Task<void> PairingTask();
    void ShowPopupPartnerCodeNotFound();
    void FinishPairing();
    void ClosePairingPage();
    // Fades the panel out and hides it; returns at once.
    void BackFromAddPartner();
    // Loads the partner's chat profile picture into the partner record; completes once asked.
    engine::Task<void> GetSendbirdUser(int useriwant);
    // Copies the own code and shows the copied-code popup for two seconds; returns at once.
    void CopyPairedID();

    // ---- the page and its unpair confirmation ----
    // Builds the settings page under `parent` with its controller: the title, the partner card
    // (the add-partner button, or the unpair button with the partner's name), the unpair
    // confirmation and the pairing panels. Gives the page's object.
    static engine::SceneObject& BuildPage(engine::SceneObject& parent);
    engine::Handle<engine::Label> partnerNameText;
    engine::Handle<engine::SceneObject> unpairConfirmPopup;
    engine::Handle<engine::Button> cancelUnpairButton;
    // The unpair button: asks first, over the page with the bar hidden.
    void AskUnpair();
    // The confirmation's cancel button: nothing changes, the bar comes back.
    void CancelUnpair();

  private:
    // The confirmation's confirm button: unpairs once, however often it is pressed.
    void ConfirmUnpairOnce();
    engine::Task<void> ConfirmUnpairTask();
    engine::Task<void> BackFromAddPartnerTask();
    engine::Task<void> CopyPairedIDTask();
    static engine::Task<void> LoadPartnerPicture(std::string address);
};
