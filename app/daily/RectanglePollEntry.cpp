#include "app/daily/RectanglePollEntry.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

std::string RectanglePollEntry::PercentText(float percentage) {
    if (!std::isfinite(percentage)) percentage = 0;
    return std::to_string(static_cast<long long>(std::floor(percentage))) + "%";
}

void RectanglePollEntry::AddAvatar(float size) {
    auto& avatar = pollProfileIMG(object());
    if (size > 0) avatar.Rect().sizeDelta = {size, size};
    avatar.Rect().localScale = {1, 1, 1};
    avatar.Rect().anchoredPosition = {0, 0};
    if (auto* box = object().GetChild(0)) box->Rect().anchoredPosition = {0, 0};
}

void RectanglePollEntry::InitResult(float percentage, float fillAmount, const std::string& choice, bool selected) {
    if (selected) {
        if (auto* box = object().GetChild(0)) box->Rect().sizeDelta = {780, 143.07f};
        if (auto* c = choiceTmp.Get()) c->object().Rect().sizeDelta = {610, 105};
        AddAvatar(0);
    }
    if (auto* fill = choiceValueImg.Get()) fill->SetFillAmount(fillAmount);
    if (auto* c = choiceTmp.Get()) c->SetText(choice);
    if (auto* p = percentageTmp.Get()) p->SetText(PercentText(percentage));
}

void RectanglePollEntry::InitResultInChat(float percentage, float fillAmount, const std::string& choice,
                                          bool selected) {
    auto* box = object().GetChild(0);
    if (selected) {
        if (auto* c = choiceTmp.Get()) c->object().Rect().sizeDelta = {596, 105};
        object().Rect().sizeDelta = {816, 104};
        if (box) box->Rect().sizeDelta = {726, 103};
        AddAvatar(90);
    } else {
        if (box) box->Rect().sizeDelta = {816, 103};
        object().Rect().sizeDelta = {816, 103};
    }
    if (auto* fill = choiceValueImg.Get()) fill->SetFillAmount(fillAmount);
    if (auto* c = choiceTmp.Get()) {
        c->SetText(choice);
        c->fontSize = 36;
        if (!selected) c->object().Rect().sizeDelta = {669, 105};
    }
    if (auto* p = percentageTmp.Get()) p->SetText(PercentText(percentage));
    engine::Color tint{124 / 255.f, 184 / 255.f, 186 / 255.f, 1};
    SetColor(tint);
    if (auto* fill = choiceValueImg.Get()) {
        if (auto* back = fill->object().parent()) {
            if (auto* g = back->GetComponent<engine::Graphic>()) g->color = {tint.r, tint.g, tint.b, 0.4f};
        }
    }
}

void RectanglePollEntry::SetColor(engine::Color color) {
    if (auto* fill = choiceValueImg.Get()) fill->color = color;
}
