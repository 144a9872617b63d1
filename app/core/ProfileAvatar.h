#pragma once
// An avatar of the user or of the partner that the store redraws when a photo or a name changes.
// The store keeps Handles to them (GlobalDataStore::userProfilesUI, partnerProfilesUI,
// mainProfilePic) without knowing the widget; the kit's ProfileUI is the one kind.
#include "engine/core/Behaviour.h"

class ProfileAvatar : public engine::Behaviour {
  public:
    // Redraws the avatar from the current photos and names.
    virtual void Resign() = 0;
};
