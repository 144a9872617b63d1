#pragma once
// One day of a week view: the day's question, its date and the pair of bubbles ("Bubbles": mine
// first, the partner's second).
#include <string>

#include "app/kit/MoodBubble.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"

namespace kit {

class DayRow : public engine::Behaviour {
  public:
    // Fills `row` (a page `bubble.x` x 2 wide): "Question", "Date" and "Bubbles" with the two
    // bubbles, headed `youHeader` and `partnerHeader`.
    static DayRow& Build(engine::SceneObject& row, engine::Vec2 bubble, const std::string& youHeader,
                         const std::string& partnerHeader);

    void SetQuestion(const std::string& text);
    void SetDate(const std::string& text);
    // My bubble (0) or the partner's (1).
    MoodBubble* Bubble(int who) const;

  private:
    engine::Handle<engine::Label> question_, date_;
    engine::Handle<MoodBubble> mine_, partner_;
};

}  // namespace kit
