#pragma once
// Every key of the persistent preferences store, as the app spells them (spaces and case
// included). Each key has one owner; the comment names it and the value type.
namespace PrefKeys {

// Backend client, data model and app services
inline constexpr const char* AppLang = "AppLang";                              // text
inline constexpr const char* SessionListDate = "SessionListDate";              // text
inline constexpr const char* ToldPartner = "toldPartner";                      // text, deleted at start
inline constexpr const char* IOSRequest = "IOSRequest";                        // int
inline constexpr const char* LastTimePollRatePopup = "LastTimePollRatePopup";  // text (date)
inline constexpr const char* LastTimeGameRatePopup = "LastTimeGameRatePopup";  // text (date)
inline constexpr const char* LastTimePairRatePopup = "LastTimePairRatePopup";  // text (date)
inline constexpr const char* AndroidRateUs = "AndroidRateUs";                  // text
inline constexpr const char* Chat = "Chat";                                    // text, "Dont"

// App start-up, accounts and onboarding
inline constexpr const char* HasBeenCreatedProfile = "HasBeenCreatedProfile";  // text (account id)
inline constexpr const char* HasUserName = "HasUserName";                      // text
inline constexpr const char* AppleUserId = "AppleUserId";                      // text
inline constexpr const char* GoldenShowIndex = "GoldenShowIndex";              // int

// Pairing and relation lifecycle
inline constexpr const char* HasRelation = "HasRelation";        // text
inline constexpr const char* HasCouple = "HasCouple";            // text
inline constexpr const char* HasPartnerName = "HasPartnerName";  // text
inline constexpr const char* LastPartnerId = "LastPartnerId";    // int
// The relation a join from this phone is taking, from just before its relation put until both
// user records are written: a join cut short (the app killed between its writes) is finished
// from it at the next poll, whatever the restore has written to "HasRelation" meanwhile.
inline constexpr const char* JoiningRelation = "JoiningRelation";  // text

// Home, navigation and notifications
inline constexpr const char* OpenPoll = "OpenPoll";                                // text
inline constexpr const char* FirstTimePoll = "FirstTimePoll";                      // text
inline constexpr const char* StreakCount = "StreakCount";                          // int
inline constexpr const char* LastDateStreak = "LastDateStreak";                    // text
inline constexpr const char* LastTimeOpened = "LastTime Opened";                   // text
inline constexpr const char* FeatureGameSavedDate = "featureGameSavedDate";        // text
inline constexpr const char* DoReplayOneTime = "DoReplayOneTime";                  // text
inline constexpr const char* CatOpend = "CatOpend";                                // text
inline constexpr const char* NotificationReady9am = "key_notification_ready_9am";  // text

// Daily poll and daily check-in
inline constexpr const char* CurrentDailyPollState = "currentDailyPollState";  // text
inline constexpr const char* LatestChoiceDone = "latestChoiceDone";            // int
inline constexpr const char* LatestPollIdDone = "latestPollIdDone";            // int
inline constexpr const char* SelectedPoll = "SelectedPoll";                    // int
inline constexpr const char* DPNotification = "DPNotification";                // text

// Packs, games and quizzes ("cat " + number + " Done" is built by its owner)
inline constexpr const char* GameToPartner = "GameToPartner";  // text

// Chat
inline constexpr const char* LastChatURL = "LastChatURL";                    // text
inline constexpr const char* LastTimeOpenChat = "LastTimeOpenChat";          // text
inline constexpr const char* UserName = "UserName";                          // text
inline constexpr const char* MicPermissionRequest = "MicPermissionRequest";  // text
inline constexpr const char* ChatCounter = "ChatCounter";                    // int
inline constexpr const char* AudioPermission = "AudioPermission";            // int
inline constexpr const char* KBH = "KBH";                                    // float
inline constexpr const char* PairedDateTime = "PairedDateTime";              // text

}  // namespace PrefKeys
