#pragma once
// One dot of a page strip's dot row. A dot may carry an emoji badge that lights up on the page
// being moved to.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Image.h"

class PageDot : public engine::Behaviour {
  public:
    static constexpr engine::Color kActiveColor{5 / 255.f, 154 / 255.f, 158 / 255.f, 126 / 255.f};
    static constexpr engine::Color kInactiveColor{5 / 255.f, 154 / 255.f, 158 / 255.f, 26 / 255.f};

    engine::Event<bool> OnActiveStateChanged;
    engine::Event<int> OnPressed;
    bool IsActive = false;
    int Index = 0;
    engine::Handle<engine::Image> myImage;
    // An image whose second child shows an emoji; absent on plain dots.
    engine::Handle<engine::Image> emojiBG;

    void Start() override;
    virtual ~PageDot() = default;

    void Press() { OnPressed.Invoke(Index); }
    virtual void ChangeActiveState(bool active);
    void ChangeDotToActiveColor();
    void ChangeDotToDiActiveColor();
    void EnableEmoji();
    void DisableEmoji();
};
