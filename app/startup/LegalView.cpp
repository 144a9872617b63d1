// The legal text panel: a title, the privacy policy or the terms scrolling below it, and a back
// button.
#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Builder.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The text of content/legal/<name>.json in the current language, else in English.
std::string LegalText(const std::string& name) {
    std::ifstream in(engine::ContentFolder::Path("legal/" + name + ".json"));
    // With exceptions turned off, a missing or malformed file yields a discarded value instead of
    // a throw, and the object check below catches it.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        engine::Log::Error("[legal] cannot read legal/{}.json", name);
        return {};
    }
    // The order is the fallback: an entry that is absent or not a string moves on to English. When
    // the language is already English the same key is simply tried twice.
    for (const std::string& language : {LxLocManager::Language(), std::string("English")}) {
        if (auto it = doc.find(language); it != doc.end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

}  // namespace

void LandingManager::BuildLegalPanel(engine::SceneObject& root) {
    // Both texts are read once, in the language set while the screens are built; a later change of
    // language does not reach these two strings.
    txtPrivacy = LegalText("privacy");
    txtTerms = LegalText("terms");
    auto panel = ui::Image(root, "TermsPrivacyPanel", Theme::paper).Stretch().Alpha(1).Active(false);
    termsPrivacyPanel = &panel.object();
    // Positions count from the panel's centre with y upwards, so the top edge is half the screen
    // height less the safe area.
    const float top = engine::Screen::height / 2 - Theme::topSafeArea;
    auto back = kit::IconButton(panel, "Back", "back", Theme::ink)
                    .At(-engine::Screen::width / 2 + Theme::pageMargin + Theme::minTapTarget / 2,
                        top - Theme::minTapTarget / 2);
    backFromTermPrivacyBtn = &back.component();
    // Between the back button and its mirror on the right.
    titleTermPrivacyTMP = kit::Text(panel, "Title", "", Theme::title, Theme::ink)
                              .Width(engine::Screen::width - 2 * (Theme::pageMargin + Theme::minTapTarget))
                              .At(0, top - Theme::minTapTarget / 2);
    // The scroll area starts one spacing step below the button row and ends at the bottom safe
    // area.
    const float scrollTop = top - Theme::minTapTarget - Theme::space3;
    const float scrollBottom = -engine::Screen::height / 2 + Theme::bottomSafeArea;
    // The height is the difference of the two edges and the centre their mean: edges at 900 and
    // -1100 would give a height of 2000 centred at -100.
    auto scroll = ui::Scroll(panel, "Scroll")
                      .Size(engine::Screen::width, scrollTop - scrollBottom)
                      .At(0, (scrollTop + scrollBottom) / 2)
                      .ContentLayout(0, {Theme::pageMargin, Theme::pageMargin, 0, Theme::space8});
    textTermPrivacyTMP = ui::Label(scroll.content(), "Text")
                             .Style(Theme::body)
                             .Wrap()
                             .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Top)
                             .Color(Theme::ink)
                             .Raycast(false);
}
