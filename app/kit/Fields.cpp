/*
 * Builds a centred, pill-shaped input and styles it by reaching into the tree the input builder
 * made, then returns the builder so the caller can go on configuring it. The read-only look
 * differs in fill and border colour only.
 */
#include "app/kit/Fields.h"

#include "app/kit/Theme.h"
#include "engine/core/SceneObject.h"

namespace kit {

ui::InputBuilder CodeField(engine::SceneObject& parent, std::string name, bool readOnly, float width) {
    auto f = ui::Input(parent, std::move(name))
                 .Size(width, Theme::textFieldHeight)
                 .ReadOnly(readOnly)
                 .FontSize(Theme::heading.size);
    // Dereferenced without a check: the input's object must carry an Image.
    auto& img = *f.object().GetComponent<engine::Image>();
    img.color = readOnly ? Theme::white : Theme::paper;
    img.SetCornerRadius(Theme::PillRadius(Theme::textFieldHeight));
    img.SetBorder(3, readOnly ? Theme::teal : Theme::line);
    for (const char* part : {"TextArea/Text", "TextArea/Placeholder"}) {
        if (auto* o = f.object().Find(part)) {
            if (auto* l = o->GetComponent<engine::Label>()) {
                l->alignment = engine::TextAlign::Center;
                l->font = Theme::heading.font;
                // "TextArea/" is 9 characters long, so index 9 is the first letter of the part's
                // own name: 'T' for the text, 'P' for the placeholder.
                l->color = part[9] == 'T' ? Theme::ink : Theme::mist;
            }
        }
    }
    return f;
}

}  // namespace kit
