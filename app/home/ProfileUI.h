#pragma once
// One avatar of the user or of the partner: a photo, or the first letter of the name.
#include <string>

#include "app/core/VelmorClass.h"
#include "engine/core/Behaviour.h"

class ProfileUI : public engine::Behaviour {
  public:
    bool isPartner = false;
    VelmorClass::Picture shownPicture;
    std::string shownLetter;

    // Redraws the avatar from the current photos and names; the first redraw registers it with
    // the store so later changes redraw it too.
    void Resign();

  private:
    bool registered_ = false;
};
