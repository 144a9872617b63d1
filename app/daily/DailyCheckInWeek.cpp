// The check-in's week view: which screen shows, the week's rows with both partners' bubbles, the
// week label, moving between weeks and the tell-me popup.
#include <date/date.h>

#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/kit/Theme.h"
#include "app/daily/CheckInRules.h"
#include "app/daily/DailyCheckIn.h"
#include "app/kit/DayRow.h"
#include "app/kit/LiveChildren.h"
#include "app/kit/MoodBubble.h"
#include "app/kit/MoodCell.h"
#include "app/kit/ProfileUI.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace {

// Formats the local date a number of days from today; negative counts go back. Calendar days are
// added, so month ends work out: -1 on 1 March gives the last day of February.
std::string DayText(int daysFromToday, const char* format) {
    auto day = date::sys_days{engine::Clock::TodayLocal()} + date::days{daysFromToday};
    return date::format(format, day);
}

void SetShown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// Child p of the pager's content is day p.
engine::SceneObject* DailyCheckIn::DayRow(int p) const {
    // Returns null when the content is gone or has no such child. The lookups below pass that null
    // on, so callers test only the final result.
    auto* content = resultContent.Get();
    return content ? LiveChildren::At(*content, p) : nullptr;
}

kit::DayRow* DailyCheckIn::DayRowOf(int p) const {
    auto* row = DayRow(p);
    return row ? row->GetComponentInChildren<kit::DayRow>(true) : nullptr;
}

// A row's bubble pair: my bubble first, the partner's second.
kit::MoodBubble* DailyCheckIn::BubbleOf(int p, int who) const {
    auto* row = DayRowOf(p);
    return row ? row->Bubble(who) : nullptr;
}

// Gives the bubble's scene object, for callers that only show or hide it.
engine::SceneObject* DailyCheckIn::Bubble(int p, int who) const {
    auto* bubble = BubbleOf(p, who);
    return bubble ? &bubble->object() : nullptr;
}

// Child i of the graph's cells is day i.
engine::SceneObject* DailyCheckIn::GraphCell(int i) const {
    auto* grid = emojiesGridParent.Get();
    return grid ? LiveChildren::At(*grid, i) : nullptr;
}

kit::MoodCell* DailyCheckIn::CellOf(int i) const {
    auto* cell = GraphCell(i);
    return cell ? cell->GetComponent<kit::MoodCell>() : nullptr;
}

// Starts the reload without waiting for it. Saving and both week buttons go through here, so code
// after the call can't rely on the new week being shown.
void DailyCheckIn::CheckIfAlreadyAnswered() { CheckTask(); }

// Loads the shown week and picks the screen. With no record, or no mood of mine at today's index,
// it resets the week view and stops; in the current week it also brings up the question screen.
// Otherwise it sets the label, opens the week view, starts the scroll and fills the rows.
engine::Task<void> DailyCheckIn::CheckTask() {
    auto self = co_await engine::Bind(this);
    auto* api = ApiManager::Instance.Get();
    // Week and offset are copied before the first request, so one pass keeps to a single week even
    // if the user pages on while it waits.
    const int weekId = dailyCheckInId;
    const int offset = nextWeek;
    // Without a week id there is nothing to request; only the labels and the empty grid are
    // refreshed.
    if (weekId == -1) {
        engine::Log::Warning(
            "[Daily Check In] this week's check-in is not known yet; the question screen stays");
        RecalculateResult();
        co_return;
    }
    if (!api) co_return;
    engine::Log::Info("DCI id: {}", weekId);
    auto weeks = co_await api->GetDailyCheckInAnswerList(weekId, 0);
    if (weeks.Success && weeks.Payload) {
        if (weeks.Payload->empty()) {
            engine::Log::Info("this week don't have answers yet!");
            // Only the current week is answered; an earlier week without a record stays in the
            // week view, empty, so no save can land in it.
            if (offset == 0) {
                SetShown(checkInQuestion.Get(), true);
                SetShown(checkInResult.Get(), false);
            }
            RecalculateResult();
            co_return;
        }
        const auto& record = weeks.Payload->front();
        bool first = GlobalDataStore::WhichUserInRelation() == 0;
        // From here on currentHistory is seen from my side: user1_answer is mine and user2_answer
        // the partner's, whichever slots the record uses. For a user in the second slot the lists
        // are swapped, so this copy must not be sent back as a record.
        currentHistory = record;
        currentHistory.user1_answer =
            CheckInRules::Normalised(first ? record.user1_answer : record.user2_answer, "my list");
        currentHistory.user2_answer =
            CheckInRules::Normalised(first ? record.user2_answer : record.user1_answer, "the partner's list");
        if (CheckInRules::EmotionOf(currentHistory.user1_answer, today) < 0) {
            engine::Log::Info("this week don't have answers yet!");
            // In the current week a day without my mood is answered on the question screen (also
            // when the week view stayed open past midnight); other weeks keep the screen shown.
            if (offset == 0) {
                SetShown(checkInQuestion.Get(), true);
                SetShown(checkInResult.Get(), false);
            }
            RecalculateResult();
            co_return;
        }
    }

    // An unset day of -1 counts as 0 in the date sums.
    const int shownToday = today < 0 ? 0 : today;
    auto again = co_await api->GetDailyCheckInAnswerList(weekId, 0);
    if (again.Success && again.Payload && again.Payload->empty()) SetShown(leftArrow.Get(), false);
    // The current and previous weeks have their own words, offsets -2 and -3 read as a number of
    // weeks ago, and from -4 back a date is shown.
    if (auto* label = nextWeekText.Get()) {
        if (offset == 0) {
            label->SetText(thisWeekSTR);
            SetShown(rightArrow.Get(), false);
        } else if (offset == -1) {
            label->SetText(lastWeekSTR);
            SetShown(rightArrow.Get(), false);
        } else if (offset <= -4) {
            // At offset -4 with shownToday 2 this is -28 - 2 + 1 = -27 - 2, so the label shows the
            // date 29 days ago.
            label->SetText(weekSTR + " " + DayText(7 * offset - shownToday + 1, "%d/%m"));
        } else {
            label->SetText(std::to_string(-offset) + " " + weekAgoSTR);
        }
    }
    engine::Log::Info("I Answered this day!");
    SetShown(checkInQuestion.Get(), false);
    SetShown(checkInResult.Get(), true);
    // The routine waits half a second before it builds the pager from the rows that are active by
    // then; FillDayRow is what switches rows on.
    StartRoutine(ScrollToCurrentDay());

    // If the questions can't be read, texts stays unset. FillWeek tells that apart from an empty
    // list and then leaves the rows untouched.
    auto questions = co_await api->GetDailyCheckIn(weekId);
    std::optional<std::vector<std::string>> texts;
    if (questions.Success && questions.Payload && questions.Payload->content) {
        const auto& content = *questions.Payload->content;
        engine::Log::Info("DailyCheckIn Question Count: {}", content.size());
        if (content.size() < static_cast<size_t>(CheckInRules::kDays)) {
            engine::Log::Warning("[Daily Check In] week {} holds {} questions; the other days show none",
                                 weekId, content.size());
        }
        texts.emplace();
        for (const auto& item : content)
            texts->push_back(GlobalDataStore::GetLoc(item.question, GlobalDataStore::AppLanguage));
    }
    FillWeek(texts);
}

// The rows are filled only when questions were loaded. The pass over the graph below runs either
// way, since it depends on the answers alone.
void DailyCheckIn::FillWeek(const std::optional<std::vector<std::string>>& questions) {
    if (questions) {
        for (int p = 0; p < CheckInRules::kDays; ++p) {
            // A short list is allowed: with five questions, rows 0 to 4 get their text and later
            // rows get an empty one, while their moods are still filled in.
            FillDayRow(p, p < static_cast<int>(questions->size()) ? (*questions)[p] : std::string());
        }
    }
    for (int i = 0; i < CheckInRules::kDays; ++i) {
        if (!CheckInRules::SharedOn(currentHistory.user2_answer, i)) continue;
        if (auto* cell = CellOf(i)) {
            cell->ShowPartner(true);
            cell->SetPartnerSize(45);
        }
    }
}

// Fills one day from both lists. My mood decides first: with one, the row shows, and the partner's
// bubble joins only if that answer is shared. Without one, the row is hidden for a shared partner
// answer and shown with my empty bubble for a private one.
void DailyCheckIn::FillDayRow(int p, const std::string& question) {
    auto* row = DayRow(p);
    if (!row) return;
    std::string q = question;
    const std::string word = PartnerWord();
    // The 9 is the length of the placeholder. The search resumes after the inserted word, so a
    // name that contains the placeholder can't loop forever: in "Ask {Player2}" a three-letter
    // word goes in at 4 and the search goes on from 7.
    for (size_t at = q.find("{Player2}"); at != std::string::npos; at = q.find("{Player2}", at)) {
        q.replace(at, 9, word);
        at += word.size();
    }
    engine::Log::Info("Question {} : {}", p, q);
    if (auto* dayRow = DayRowOf(p)) dayRow->SetQuestion(q);

    const auto& mine = currentHistory.user1_answer;
    const auto& theirs = currentHistory.user2_answer;
    const int m = CheckInRules::EmotionOf(mine, p);
    const int pe = CheckInRules::EmotionOf(theirs, p);
    const bool shared = CheckInRules::SharedOn(theirs, p);
    const std::string myText = CheckInRules::TellMeOf(mine, p);
    const std::string theirText = CheckInRules::TellMeOf(theirs, p);
    auto* partnerBubble = Bubble(p, 1);

    if (m >= 0) {
        row->SetActive(true);
        FillBubble(p, 0, m, myText);
        // The partner's mood is passed even if it is private. SetEmojiInTheGrid checks SharedOn
        // itself and keeps the partner's part of the cell hidden.
        SetEmojiInTheGrid(p, m, theirs ? pe : -1);
        if (pe < 0) {
            SetShown(partnerBubble, false);
            CentreMyBubble(p);
        } else if (shared) {
            FillBubble(p, 1, pe, theirText);
            SetEmojiInTheGrid(p, m, pe);
        } else {
            engine::Log::Info("Turn off partner !");
            SetShown(partnerBubble, false);
            // With the partner's bubble hidden, mine moves to the middle. This has to follow
            // FillBubble, which puts my bubble back at the side.
            CentreMyBubble(p);
        }
        return;
    }
    if (!theirs) {
        SetShown(partnerBubble, false);
    } else if (pe >= 0 && shared) {
        // The bubble is filled although the next call, given -1 for my mood, hides both the graph
        // cell and the row.
        FillBubble(p, 1, pe, theirText);
        SetEmojiInTheGrid(p, -1, pe);  // a day I skipped has no row
    } else if (pe >= 0) {
        // The partner answered privately on a day I skipped: the row shows my empty day alone.
        row->SetActive(true);
        SetShown(partnerBubble, false);
        // A mood of -1 gives the unknown picture, and the empty text gives the layout without a
        // tap.
        FillBubble(p, 0, -1, "");
        CentreMyBubble(p);
    }
}

// Lays out one bubble of row p for a mood and a text (an empty text gives the no-text layout).
void DailyCheckIn::FillBubble(int p, int who, int emotion, const std::string& tellMe) {
    // Rows are reused from week to week, so visibility, scale, mood, text and tap are all set
    // again here.
    auto* bubble = BubbleOf(p, who);
    if (!bubble) return;
    bubble->object().SetActive(true);
    bubble->object().Rect().localScale = {1, 1, 1};
    // Undoes an earlier Centre. Callers that want my bubble in the middle call CentreMyBubble
    // afterwards.
    if (who == 0) bubble->PlaceBeside();
    bubble->SetMood(emotion >= 0 ? EmojiSprite(emotion) : QEmojie);
    if (tellMe.empty()) {
        // Nothing to open: an earlier week's text must not stay behind the tap.
        bubble->ClearTap();
        bubble->HideText();
        who == 0 ? SetClientWithOutTellMe(p) : SetPartnerWithOutTellMe(p);
        return;
    }
    // The bubble shows the cut text, while the tap opens the whole one. The lambda keeps its own
    // copy of the string, because the parameter is a reference that may be gone by the time of the
    // tap.
    bubble->ShowText(CheckInRules::CutTellMe(tellMe),
                     [this, tellMe, emotion, who] { ShowTellMe(tellMe, emotion, who == 1); });
}

void DailyCheckIn::CentreMyBubble(int p) {
    if (auto* mine = BubbleOf(p, 0)) mine->Centre();
}

// Puts the week view into its empty state: dates for the shown week and no moods.
void DailyCheckIn::RecalculateResult() {
    const int shownToday = today < 0 ? 0 : today;
    engine::Log::Info("today: {}", today);
    // Day offsets count from today. With nextWeek -1 and today 3 this is -10, so the week logged
    // below runs from 9 to 3 days ago.
    const int mondayOffset = 7 * nextWeek - shownToday;
    engine::Log::Info("week from {} to {}", DayText(mondayOffset + 1, "%d %b %Y"),
                      DayText(mondayOffset + 7, "%d %b %Y"));
    if (auto* label = nextWeekText.Get()) label->SetText(std::to_string(-nextWeek) + " " + weekAgoSTR);
    SetDayLabels(mondayOffset);
    // A mood of -1 makes SetEmojiInTheGrid hide the day's graph cell and its pager row. A later
    // fill has to switch them on again.
    for (int i = 0; i < CheckInRules::kDays; ++i) SetEmojiInTheGrid(i, -1, -1);
}

// The offset and the week id must move together, and stepping by one relies on neighbouring weeks
// having consecutive ids. The offset drives labels and dates, the id the requests.
void DailyCheckIn::NextWeek() {
    ++nextWeek;
    ++dailyCheckInId;
    CheckIfAlreadyAnswered();
}

// Offsets count down into the past: from offset 0 and id 12 this goes to -1 and 11.
void DailyCheckIn::PrevoiusWeek() {
    --nextWeek;
    --dailyCheckInId;
    CheckIfAlreadyAnswered();
}

// Fills the shared popup for one answer and then shows it. Everything the last answer set is
// replaced, including the colours, which differ between me and the partner.
void DailyCheckIn::ShowTellMe(std::string tellMeStr, int IconIndex, bool isPartner) {
    // What a person wrote stays out of the ordinary logs.
    engine::Log::Debug("Show Tell me : {} and imot is: {} and is partner: {}", tellMeStr, IconIndex,
                       isPartner);
    if (auto* avatar = tellMeProfile.Get()) {
        avatar->imageProfile = isPartner ? ProfileUI::ImageProfile::Partner : ProfileUI::ImageProfile::Client;
        // Without a photo the initial shows on the person's colour.
        const engine::Color colour = isPartner ? Theme::partner : Theme::me;
        if (auto* image = avatar->object().GetComponent<engine::Image>()) image->color = colour;
        if (auto* letter = avatar->object().GetComponentInChildren<engine::Label>(true))
            letter->color = Theme::TextOn(colour);
        avatar->SetEnabled(true);
        avatar->Resign();
    }
    if (auto* emoji = tellMeEmoji.Get()) {
        // A negative index shows the unknown picture, the same rule as in FillBubble.
        emoji->SetSprite(IconIndex >= 0 ? EmojiSprite(IconIndex) : QEmojie);
        emoji->color = isPartner ? Theme::partner : Theme::me;
    }
    if (auto* text = tellMeText.Get()) text->SetText(tellMeStr);
    // Shown last, so the popup doesn't appear with the previous person's text.
    SetShown(tellMeTransform.Get(), true);
}

// Only hides the popup; its contents stay until the next ShowTellMe replaces them.
void DailyCheckIn::CloseTellMe() { SetShown(tellMeTransform.Get(), false); }

// The no-text layout: no header, a large mood filling the bubble (20 units free on each side).
void DailyCheckIn::SetClientWithOutTellMe(int i) {
    if (auto* bubble = BubbleOf(i, 0)) bubble->ShowWithoutText(249, 177, 20);
}

// Does the same for the partner's bubble, and also turns its tap off, as there is no text to open.
void DailyCheckIn::SetPartnerWithOutTellMe(int i) {
    auto* bubble = BubbleOf(i, 1);
    if (!bubble) return;
    bubble->ShowWithoutText(249, 177, 20);
    bubble->HideText();
    bubble->SetTappable(false);
}
