// The legal texts: the privacy policy or the terms in their panel, and the way back.
#include "app/core/LxLocManager.h"
#include "app/startup/LandingManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"

// Shows the privacy policy or the terms in one shared panel and fades it out again.
// ClickTermsPrivacy rewires the back button, fills text and title, then ends a tween still running
// on the panel and makes it opaque; any other str opens the panel with the contents it already
// has. BackFromTermPrivacy starts the fade task without waiting for it, and the task hides the
// panel before it empties the text.
void LandingManager::ClickTermsPrivacy(std::string str) {
    if (auto* back = backFromTermPrivacyBtn.Get()) {
        back->onClick.RemoveAllListeners();
        engine::Handle<LandingManager> self(this);
        back->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->BackFromTermPrivacy();
        });
    }
    auto* text = textTermPrivacyTMP.Get();
    auto* title = titleTermPrivacyTMP.Get();
    if (str == "privacy") {
        if (text) text->SetText(txtPrivacy);
        if (title) title->SetText(LxLocManager::text("Settings/privacyPolicy"));
    } else if (str == "terms") {
        if (text) text->SetText(txtTerms);
        if (title) title->SetText(LxLocManager::text("Settings/terms"));
    }
    if (auto* panel = termsPrivacyPanel.Get()) {
        engine::Tween::Kill(*panel);
        panel->SetActive(true);
        panel->SetAsLastSibling();
        if (auto* group = panel->GetComponent<engine::AlphaGroup>()) group->alpha = 1;
    }
}

void LandingManager::BackFromTermPrivacy() { BackFromTermPrivacyTask(); }

engine::Task<void> LandingManager::BackFromTermPrivacyTask() {
    auto self = co_await engine::Bind(this);
    auto* panel = termsPrivacyPanel.Get();
    auto* group = panel ? panel->GetComponent<engine::AlphaGroup>() : nullptr;
    if (!group) co_return;
    // The panel is set as the tween's target so that Kill(*panel) in ClickTermsPrivacy reaches
    // this fade.
    co_await engine::Tween::Fade(*group, 0.f, 0.25).SetTarget(*panel).AsTask();
    // Opened again during the fade: it stays.
    if (group->alpha > 0) co_return;
    // Looked up again, since the panel can be gone after the wait.
    if (auto* shown = termsPrivacyPanel.Get()) shown->SetActive(false);
    if (auto* text = textTermPrivacyTMP.Get()) text->SetText("");
}
