/*
 * Fills one row of a poll chart through its bar widget. The two Init methods differ in layout:
 * each applies its sizes first, adds the avatar when the row is the user's own choice, and then
 * passes the fill, the text and the percentage to the bar. Without a bar, the methods that fill or
 * colour the row do nothing.
 */
#include "app/daily/RectanglePollEntry.h"

#include <cmath>

#include "app/core/GlobalDataStore.h"

std::string RectanglePollEntry::PercentText(float percentage) {
    // NaN and infinity have no integer value, so the cast below would be undefined for them.
    if (!std::isfinite(percentage)) percentage = 0;
    // Rounds down, so three options at 33.33 each show 33% and the column adds up to 99.
    return std::to_string(static_cast<long long>(std::floor(percentage))) + "%";
}

void RectanglePollEntry::AddAvatar(float size) {
    auto& avatar = pollProfileIMG(object());
    if (auto* b = bar.Get()) b->PlaceMarker(avatar, size);
}

void RectanglePollEntry::InitResult(float percentage, float fillAmount, const std::string& choice, bool selected) {
    auto* b = bar.Get();
    if (!b) return;
    // Only the chosen row is resized here; the others keep the sizes they already have, whereas
    // the chat version sets sizes in both cases.
    if (selected) {
        b->SetBoxSize({780, 143.07f});
        b->SetChoiceSize({610, 105});
        AddAvatar(0);
    }
    b->SetResult(fillAmount, choice, PercentText(percentage));
}

void RectanglePollEntry::InitResultInChat(float percentage, float fillAmount, const std::string& choice,
                                          bool selected) {
    auto* b = bar.Get();
    if (!b) return;
    if (selected) {
        b->SetChoiceSize({596, 105});
        b->SetRowSize({816, 104});
        b->SetBoxSize({726, 103});
        AddAvatar(90);
    } else {
        b->SetBoxSize({816, 103});
        b->SetRowSize({816, 103});
        b->SetChoiceSize({669, 105});
    }
    b->SetResult(fillAmount, choice, PercentText(percentage));
    b->SetChoiceFontSize(36);
    b->SetTint({124 / 255.f, 184 / 255.f, 186 / 255.f, 1}, 0.4f);
}

void RectanglePollEntry::SetColor(engine::Color color) {
    if (auto* b = bar.Get()) b->SetFillColor(color);
}
