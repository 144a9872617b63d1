#pragma once
// Dresses the screens that exist once the start-up assets are in with pictures of the icon
// catalogue's "LandingIcons" list (AddressableManager::SetUISprites is the entry point).
class StartupSprites {
  public:
    // The pairing screen's pictures, the hearts of the code-sent, connecting and paired popups,
    // the chat page's sticker and the game screen's background, each where its screen exists;
    // then the category grid's registration when a grid exists.
    static void SetUISprites();
};
