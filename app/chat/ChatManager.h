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
    engine::Handle<engine::Image> inChateSticker;
    // Messages handed over before the couple's channel is joined, sent in order once it is.
    std::vector<std::string> outbox;
    bool open = false;

    void Awake() override { Instance = this; }

    // Sends `inputMsg` as one user message on the couple's channel; nothing without a partner.
    void SendChatMessage(std::string inputMsg);
    void OpenChat(float openSpeed, std::string openFrom);
};
