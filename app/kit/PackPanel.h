#pragma once
// The pack/game panel of the home dashboard, which fades in over the home page: a backdrop
// (child 0, its child 0 a second image), a header with the close button (child 1), the content
// (child 2: three sections, then the opened category's tile with its picture as its child 3) and
// the game view as its last child. The panel owns these parts; the dashboard's opening and
// closing steps go through the methods below.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Image.h"

namespace kit {

class PackPanel : public engine::Behaviour {
  public:
    // Builds "PackContainer" over `parent`, faded out and taking no touch; `onClose` is its close
    // button's action.
    static PackPanel& Build(engine::SceneObject& parent, std::function<void()> onClose);

    // The two backdrop images: the panel's own (child 0) and the one in it (its child 0).
    void ShowBackdrop(bool first, bool second);
    // The three sections of the content.
    void ShowSections(bool shown);
    // Opening brings the header and the content back (a close switched them off).
    void ShowHeaderAndContent();
    // Closed: the header, the content and the game view (children 1, 2 and 3) switched off.
    void HideParts();
    // The opened category's tile and its picture.
    engine::RectTransform* PackTop() const { return packTop_.Get(); }
    engine::RectTransform* TopImage() const { return topImage_.Get(); }
    // The game view, active while a game is shown in the panel.
    engine::SceneObject* GameView() const;
    bool GameShown() const;
    // Takes touches while shown, lets them through to the page while faded out.
    void TakeTouches(bool on);
    engine::AlphaGroup* Group() const { return group_.Get(); }

  private:
    engine::Handle<engine::Image> backdrop_, backdropTop_;
    engine::Handle<engine::SceneObject> header_, content_, gameView_;
    engine::Handle<engine::SceneObject> sections_[3];
    engine::Handle<engine::RectTransform> packTop_, topImage_;
    engine::Handle<engine::AlphaGroup> group_;
};

}  // namespace kit
