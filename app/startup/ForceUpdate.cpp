/*
 * Attaches the forced-update page's click listeners: the two main buttons share one store call,
 * and the small one hands over to the detail panel.
 */
#include "app/startup/ForceUpdate.h"

#include "app/core/GlobalDataStore.h"

namespace {

void OpenStore() {
    if (auto* store = GlobalDataStore::Instance.Get()) store->OpenGooglePlay();
}

}  // namespace

// Wires the buttons the first time the page shows.
void ForceUpdate::OnEnable() {
    // Enabling the page again must not add the listeners twice, or one tap would act twice.
    if (wired_) return;
    wired_ = true;
    for (auto* button : {mainCTA1.Get(), mainCTA2.Get()}) {
        if (button) button->onClick.AddListener(OpenStore);
    }
    if (auto* small = smallCTA.Get()) {
        engine::Handle<ForceUpdate> self(this);
        small->onClick.AddListener([self] {
            auto* page = self.Get();
            if (!page) return;
            // The panel must not be a child of this page, which is switched off next.
            if (auto* detail = page->detailPopup.Get()) detail->SetActive(true);
            page->object().SetActive(false);
        });
    }
}
