#pragma once
// The chat controller. This file carries what the backend services call of it; the channel, its
// messages and its page are built with the chat subsystem.
#include <string>
#include <vector>

#include "engine/chat/ChatTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

class ChatManager : public engine::Behaviour {
  public:
    static inline engine::Handle<ChatManager> Instance;
    // The control text that tells the partner's phone to reload this user's profile picture.
    static constexpr const char* ProfilePictureMarker =
        "velmor.profile-picture.changed:7c1e9a4f0b3d6e2a8c5f1b7d9e0a3c6f4";
    engine::Handle<engine::Image> inChateSticker;
    // Messages handed over before the couple's channel is joined, sent in order once it is.
    std::vector<std::string> outbox;
    bool open = false;
    // The couple's current chat channel url; empty until connected.
    std::string curGroupChannel;

    void Awake() override { Instance = this; }

    // Sends `inputMsg` as one user message on the couple's channel; nothing without a partner.
    void SendChatMessage(std::string inputMsg);
    void OpenChat(float openSpeed, std::string openFrom);
    // Closes the chat screen when it is open: the "chat"/"back" event, pushes on again, the page
    // hidden (touches go through to the home page), the home screen current and the bar shown.
    // Nothing when the chat is not open.
    void CloseFloating();

    // The control text that tells the partner's phone the couple has ended; both phones use the
    // same value.
    static constexpr const char* UnpairMarker = "5f0c3e9a7b21d48e6a93c07f1e2b84d6c95a3f10";
    // The tombstone a handled control message is rewritten to.
    static constexpr const char* TombstoneText = "j";
    // Sends the unpair marker to the partner.
    void SendUnpairJson();
    // A message of the couple's channel has arrived. The partner's unpair marker is rewritten to
    // the tombstone and ends the couple on this phone.
    void OnMessageReceive(engine::chat::ChatMessage message);
    // Messages rewritten to the tombstone, by id.
    std::vector<int64_t> tombstoned;
    // Sends the profile-picture marker to the partner.
    void UpdateProfilePicMessage() { SendChatMessage(ProfilePictureMarker); }
};
