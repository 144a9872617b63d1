#pragma once
// The weekly mood check-in's controller: each partner records at most one mood a day, an
// optional tell-me text and whether the partner may see it; the week's answers of the couple
// live in one history record on the service. The panel has a question screen and a week view
// (mood graph, partner-results switch, day pager). Opening, the question and saving are in
// DailyCheckIn.cpp and DailyCheckInSave.cpp, the week view in DailyCheckInWeek.cpp, the graph
// and the pager in DailyCheckInGraph.cpp, the screens in DailyCheckInView.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/VelmorClass.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"

class PageDotsIndicator;
class PageScroller;
class PageSlider;
class ProfileUI;
namespace kit {
class DayRow;
class MoodBubble;
class MoodCell;
}  // namespace kit

class DailyCheckIn : public engine::Behaviour {
  public:
    static inline engine::Handle<DailyCheckIn> Instance;

    // The selected mood (0 "wow" .. 4 "awful"); kept across openings.
    int currentChoice = 0;
    // Share switch: today's answer is visible to the partner.
    bool answerToggle = true;
    // Partner-results switch of the week view.
    bool resultToggle = true;
    // The week on show (a catalogue id); -1 until an opening has taken the home page's week.
    int dailyCheckInId = -1;
    // The shown week's record with its lists in my / partner order (user1_answer is mine).
    VelmorClass::DailyCheckIn_history currentHistory;
    // The current day index 0..6 (Monday first); -1 until known.
    int today = -1;
    // Week offset of the shown week (0 the current one, -1 last week ...).
    int nextWeek = 0;
    // A save has started (and not failed) on the calendar day `anseredDay`; it blocks further
    // saves that day only. Cleared by the pairing reset and by forced unpairing.
    bool anseredToday = false;
    std::string anseredDay;
    // Whether the panel has been opened at least once.
    bool isOpen = false;
    std::string thisWeekSTR, lastWeekSTR, weekAgoSTR, weekSTR;

    // The question screen.
    engine::Handle<engine::SceneObject> checkInQuestion;
    engine::Handle<engine::SceneObject> choicesButtonParent;  // five mood buttons, child i = mood i
    engine::Handle<engine::Label> questiontext;
    engine::Handle<engine::SceneObject> answerToggleButton;  // child 0 background, child 1 knob
    engine::Handle<engine::TextInput> tellMeInput;
    // The save-and-answer button; the dashboard shows its parent bar while the panel is open.
    engine::Handle<engine::Button> saveAndAnswerBTN;

    // The week view.
    engine::Handle<engine::SceneObject> checkInResult;
    engine::Handle<engine::SceneObject> daysTextParent;     // seven day labels, child i = day i
    engine::Handle<engine::SceneObject> emojiesGridParent;  // seven graph cells, child i = day i
    engine::Handle<engine::SceneObject> resultToggleButton;
    // The day pager: its scroller, its page list and dots; its content holds the seven day rows
    // (child p = day p), each a page.
    engine::Handle<PageScroller> myScroller;
    engine::Handle<PageSlider> myPageSlider;
    engine::Handle<PageDotsIndicator> myPageDots;
    engine::Handle<engine::SceneObject> resultContent;
    engine::Handle<engine::Label> nextWeekText;
    engine::Handle<engine::SceneObject> leftArrow, rightArrow;
    // The tell-me popup: the avatar, the mood and the whole text.
    engine::Handle<engine::SceneObject> tellMeTransform;
    engine::Handle<ProfileUI> tellMeProfile;
    engine::Handle<engine::Image> tellMeEmoji;
    engine::Handle<engine::Label> tellMeText;

    // The five mood pictures (mood order) and the partner's "no mood" picture.
    std::vector<std::shared_ptr<engine::media::Sprite>> allEmojies;
    std::shared_ptr<engine::media::Sprite> QEmojie;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;

    // Builds the panel's two screens under `panel` and wires their controls.
    void Build(engine::SceneObject& panel);

    // Opens the panel's content; `fromTodo` is true when opened from the home to-do item.
    void StartDailyCheckIn(bool fromTodo);
    // Selects mood `value` (the five mood buttons).
    void ButtonClick(int value);
    // 0 flips the share switch, any other value the partner-results switch.
    void ToggleClick(int value);
    // Saves today's answer (the save button). Returns at once.
    void AnswerQuestion();
    // After a new pairing: clears both partners' answers of this week's record of the relation on
    // the service (when there is one), then shows the question screen with nothing answered
    // today. Waits for the home page to name this week when it has not yet. Returns at once.
    void ResetDailyCheckIn();

    // The week view: loads the shown week and shows the question screen or the week view.
    void CheckIfAlreadyAnswered();
    // Fills the day rows of `currentHistory` from the week's questions (none: the rows keep what
    // they show) and shows the partner's shared moods in the graph.
    void FillWeek(const std::optional<std::vector<std::string>>& questions);
    // Resets the week view for a week without my answer for the current day.
    void RecalculateResult();
    void NextWeek();
    void PrevoiusWeek();
    void ShowTellMe(std::string tellMeStr, int IconIndex, bool isPartner);
    void CloseTellMe();
    void SetClientWithOutTellMe(int i);
    void SetPartnerWithOutTellMe(int i);

    // The mood graph: places day `buttonIndex`'s moods (mine, the partner's; -1 = none).
    void SetEmojiInTheGrid(int buttonIndex, int _emojiIndex, int _emojiIndexPartner);
    // Rebuilds the day pager's pages and dots from the rows that are shown.
    void MakeSlider();
    // Waits half a second, rebuilds the pager and scrolls it to today's page.
    engine::Routine ScrollToCurrentDay();

    // The parts of day row `p`: my bubble (0) or the partner's (1), and their pieces.
    engine::SceneObject* DayRow(int p) const;
    engine::SceneObject* Bubble(int p, int who) const;
    engine::SceneObject* GraphCell(int i) const;
    // The kit widgets of day row p, its bubble `who` (0 mine, 1 the partner's) and graph cell i.
    kit::DayRow* DayRowOf(int p) const;
    kit::MoodBubble* BubbleOf(int p, int who) const;
    kit::MoodCell* CellOf(int i) const;

  private:
    engine::Task<void> GetDailycheckInQestions(int id);
    engine::Task<void> SaveTask();
    engine::Task<void> ResetTask(int weekId);
    engine::Task<void> CheckTask();
    // Back to the question screen with nothing answered today.
    void ShowQuestionScreen();
    void ColourChoices(int selected);
    void FillDayRow(int p, const std::string& question);
    void FillBubble(int p, int who, int emotion, const std::string& tellMe);
    void CentreMyBubble(int p);
    void SetDayLabels(int mondayOffsetDays);
    std::string PartnerWord() const;
    std::shared_ptr<engine::media::Sprite> EmojiSprite(int emotion) const;
    // The rewards of a saved day that had no mood: the plan's tick, the streak and 2 points.
    void RewardSavedDay();

    void BuildWeekView(engine::SceneObject& sheet);
    void BuildTellMePopup(engine::SceneObject& panel);

    bool resetPending_ = false;
    // The rows the day pager shows, in page order (their day indexes).
    std::vector<int> shownPages_;
};
