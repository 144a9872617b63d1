#pragma once
// The signed-in state of this phone for the life of the process: who is signed in, the partner,
// the couple's relation and the content catalogue. Values are replaced whole, never merged. The
// list of app starts is the one part kept on disk ("SessionListDate").
#include <optional>
#include <string>
#include <vector>

#include "app/core/VelmorClass.h"

class GameData {
  public:
    static inline std::optional<VelmorClass::User> myUser;
    static inline std::optional<VelmorClass::User> myPartner;
    static inline std::optional<VelmorClass::Relation> myRelation;
    static inline std::vector<VelmorClass::VL_SUB_category> packCategories;
    static inline std::vector<VelmorClass::VL_Main_category> mainPackCategories;
    static inline std::vector<VelmorClass::Vl_Game> allGames;
    static inline std::vector<int> completedGames;
    static inline std::vector<VelmorClass::Quizz_history> allGamesHistoryResult;
    static inline std::optional<VelmorClass::UserInfo> user_info;
    static inline bool hasProfilePic = false;

    // Records one app start: reads the stored list, appends the local date and time
    // ("yyyy-MM-dd HH:mm:ss") and writes it back as {"array":[...]}. A stored text that is not
    // that form starts a fresh list.
    static void NewSessionStarting();
    // App starts recorded, the current one included once NewSessionStarting has run (0 before).
    static int SessionCount() { return static_cast<int>(sessionsList.size()); }
    // The count as at least three digits ("007").
    static std::string GetSessionCountAsString();
    static const std::vector<std::string>& Sessions() { return sessionsList; }

    // True when a partner is loaded and the signed-in user's data names one.
    static bool HasPartner();

    // Back to the state of a fresh process (one process is one phone; tests start over).
    static void Reset();

  private:
    static inline std::vector<std::string> sessionsList;
};
