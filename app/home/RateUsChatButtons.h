#pragma once
// The last step of the one-time rate-us flow (GlobalDataStore::AndroindRateUs): the "chat about
// it" buttons of the game screen and of the dashboard become "open the chat" buttons.
class RateUsChatButtons {
  public:
    // Each button present loses its handlers and gets three, in this order: open the chat page,
    // close the dashboard's floating panel, hide the bottom bar; its label shows the chat text.
    static void ChatButtonsToChat();
};
