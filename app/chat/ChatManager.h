#pragma once
// The chat controller. This file carries what the backend services call of it; the channel, its
// messages and its page are built with the chat subsystem.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

class ChatManager : public engine::Behaviour {
  public:
    static inline engine::Handle<ChatManager> Instance;
    // The control text that tells the partner's phone to reload this user's profile picture.
    static constexpr const char* ProfilePictureMarker = "velmor.profile-picture.changed:7c1e9a4f0b3d6e2a8c5f1b7d9e0a3c6f4";
    engine::Handle<engine::Image> inChateSticker;
    // Messages handed over before the couple's channel is joined, sent in order once it is.
    std::vector<std::string> outbox;
    bool open = false;

    void Awake() override { Instance = this; }

    // Sends `inputMsg` as one user message on the couple's channel; nothing without a partner.
    void SendChatMessage(std::string inputMsg);
    void OpenChat(float openSpeed, std::string openFrom);
    // Sends the profile-picture marker to the partner.
    void UpdateProfilePicMessage() { SendChatMessage(ProfilePictureMarker); }
};
