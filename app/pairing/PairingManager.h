#pragma once
// The pairing protocol's controller. One routine, PairingTask, runs on both phones of a couple:
// in the role "User" on the phone that typed the partner's code (it joins the code owner's
// relation and links both user records), and in the role "Partner" on the code owner's phone once
// its poll has seen the joiner (it retires the joiner's former relation). It also shows the
// connecting and failure popups and closes the paired screen. The chat reads `iSentPair` when it
// creates the couple's channel.
#include <optional>
#include <string>
#include <string_view>

#include "app/core/VelmorClass.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

class PairingManager : public engine::Behaviour {
  public:
    static inline engine::Handle<PairingManager> Instance;
    // True on the phone that typed the partner's code in this app run.
    static inline bool iSentPair = false;
    // A partner code is six UTF-16 units; nothing else enables the pair button or is searched.
    static constexpr size_t kCodeLength = 6;
    static bool IsPartnerCodeComplete(std::string_view code);
    // A failed read of the partner's record after a successful join is tried again after this.
    static constexpr int kPartnerRetryMs = 3000;

    // The pairing screen's animation ("pairing_connected", "repairing").
    engine::Handle<engine::Animator> pairingAnim;
    // True from the start of a run until its end.
    bool pairing = false;
    // The run's relations: this phone's relation before the join, and the one found by the code.
    int myOldRelationID = 0;
    int targetRelationID = 0;

    void Awake() override;
    void OnDestroy() override;

    // Runs the protocol with `partnerDigitCode` in role `from` ("User" or "Partner"); it completes
    // when the run ends. `partnerImgPath` is the cached partner photo, deleted first.
    engine::Task<void> PairingTask(std::string partnerDigitCode, std::string partnerImgPath, std::string from);
    // The pair button: press animation, 900 ms, the connecting popup, then the run as "User" with
    // the partner-code field's text. Returns at once.
    void Pairing(std::string partnerImgPath, engine::Handle<engine::Button> paringBtn);
    // The paired screen's close buttons: closes it and, at most once a day, asks for a review.
    // Returns at once.
    void FinishAll(engine::Handle<engine::Button> buttonToClose);
    // The failure state: pair button and connecting popup hidden, the failure popup shown.
    void ShowPopupPartnerCodeNotFound();

    // A join left half done on this phone (this account is the second member of an active
    // relation that "JoiningRelation", else "HasRelation", names while its user record has no
    // partner, as after a kill between the join's writes) is completed: both user records are
    // written as the join writes them. Gives whether it completed one.
    static engine::Task<bool> CompleteHalfDoneJoin();
    // True while a join of this phone is between its relation put and its user writes.
    static inline bool joining = false;

    // The day the paired screen last asked for a review, as stored: "MM/dd/yyyy HH:mm:ss".
    static std::string ReviewDayStamp();

  private:
    engine::Task<void> PairingButtonTask(std::string partnerImgPath, engine::Handle<engine::Button> paringBtn);
    engine::Task<void> FinishAllTask(engine::Handle<engine::Button> buttonToClose);
    // Reads the partner's record, trying again until it is read (the run ends with the object).
    engine::Task<VelmorClass::User> ReadPartnerUntilRead(int partnerId);
    // The end of a run that found no relation to join: the failure popup; in role "Partner" the
    // partner id found by the poll is forgotten so that the next poll looks again.
    void FailRun(bool partnerRole, const char* logLine);
    // The owner's records on the service after its run: its own and the joiner's user records
    // name the shared relation and each other. Writes whichever does not yet.
    engine::Task<void> CompleteOwnerRecords(int sharedRelationId, int joinerId);
    void SetTestingInfo(const char* side);
};
