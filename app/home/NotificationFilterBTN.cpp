/*
 * Repaints a row of filter tabs by walking the children of the tapped tab's parent, so no record
 * of the previous choice is kept.
 */
#include "app/home/NotificationFilterBTN.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

// The tab's fill and outline, and its label (the tab's first child).
void Style(engine::SceneObject& tab, engine::Color fill, float border, engine::Color outline, engine::Color text) {
    if (auto* image = tab.GetComponent<engine::Image>()) {
        image->color = fill;
        image->SetBorder(border, outline);
    }
    if (!tab.children().empty()) {
        if (auto* label = tab.children().front()->GetComponent<engine::Label>()) label->color = text;
    }
}

}  // namespace

void NotificationFilterBTN::ClickMe() {
    if (auto* parent = object().parent()) {
        for (const auto& child : parent->children()) {
            if (auto* tab = child->GetComponent<NotificationFilterBTN>())
                Style(*child, tab->fill, 3, tab->borderColor, tab->buttonFont);
        }
    }
    // Has to come after the loop: this tab is one of the parent's children and was just given an
    // outline of 3, which this call takes back to 0.
    Style(object(), selectedFill, 0, borderColor, selecteduttonFont);
}
