#pragma once
// One bar of a poll result chart: the option's text, its percentage and a bar filled by its share
// of the votes, with the user's avatar on the option the user chose. Rows are made by
// RectanglePollEntry::Make (the chart's template).
#include <string>

#include "app/kit/PollResultBar.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class RectanglePollEntry : public engine::Behaviour {
  public:
    engine::Handle<engine::Label> percentageTmp;
    engine::Handle<engine::Label> choiceTmp;
    engine::Handle<engine::Image> choiceValueImg;
    // The bar widget the row is (its box, fill and texts).
    engine::Handle<kit::PollResultBar> bar;

    // A bar of the poll panel's and the results panel's charts.
    void InitResult(float percentage, float fillAmount, const std::string& choice, bool selected);
    // A bar of the chat's poll card.
    void InitResultInChat(float percentage, float fillAmount, const std::string& choice, bool selected);
    void SetColor(engine::Color color);

    // "33%" for 33.33: the whole part and the sign; a share that is not a number shows 0 %.
    static std::string PercentText(float percentage);

    // The bar template (kit::PollResultBar): the bar's box (first child) holding the bar's
    // background, its fill and the texts.
    static RectanglePollEntry& Make(engine::SceneObject& parent);
    static constexpr float kWidth = 900, kHeight = 143.07f;
    // The avatar marker of the chosen bar, made under `parent`: the user's photo from the store,
    // else the first letter of the user's name (its first child) on the user's colour.
    static engine::SceneObject& pollProfileIMG(engine::SceneObject& parent);

  private:
    void AddAvatar(float size);
};
