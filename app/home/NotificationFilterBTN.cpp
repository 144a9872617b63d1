#include "app/home/NotificationFilterBTN.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

// The tab's outline and its label (the tab's first child).
void Style(engine::SceneObject& tab, float border, engine::Color outline, engine::Color text) {
    if (auto* image = tab.GetComponent<engine::Image>()) image->SetBorder(border, outline);
    if (!tab.children().empty()) {
        if (auto* label = tab.children().front()->GetComponent<engine::Label>()) label->color = text;
    }
}

}  // namespace

void NotificationFilterBTN::ClickMe() {
    if (auto* parent = object().parent()) {
        for (const auto& child : parent->children()) {
            if (auto* tab = child->GetComponent<NotificationFilterBTN>())
                Style(*child, 3, tab->borderColor, tab->buttonFont);
        }
    }
    Style(object(), 0, borderColor, selecteduttonFont);
}
