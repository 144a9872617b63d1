#pragma once
// One answer option of today's poll on the option screen: the label with its emoji and the
// button a person taps. Rows are made by PollEntry::Make under the option list.
#include <string>

#include "app/kit/PollOptionRow.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

class PollEntry : public engine::Behaviour {
  public:
    engine::Color normalBgColor = engine::Color::White();
    engine::Color selectedBgColor = engine::Color::White();
    engine::Handle<engine::Label> answerTmp;
    engine::Handle<engine::Label> emojiAnsTmp;
    engine::Handle<engine::Button> btn;
    // The row's look (normal or selected).
    engine::Handle<kit::PollOptionRow> row;

    // Shows "strAnswer strEmoji"; a row whose text was not found is hidden.
    void Setup(const std::string& strAnswer, const std::string& strEmoji);

    // Shows the row's selected or normal look.
    void SetSelected(bool selected);

    // The option row template (kit::PollOptionRow): background (the row's image), content (icon
    // frame with its mark and icon, then the label) and the edge image, in that child order.
    static PollEntry& Make(engine::SceneObject& parent);
    static constexpr float kHeight = 150;
};
