/*
 * Gives images on the landing, chat and quiz screens their sprites from the icon catalogue,
 * looking up each owner through its Instance handle. Owners that do not exist at the time of the
 * call are passed over, so the call has to come after they are created.
 */
#include "app/startup/StartupSprites.h"

#include "app/chat/ChatManager.h"
#include "app/games/MakingGameManager.h"
#include "app/games/PackContainerManager.h"
#include "app/kit/IconList.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace {

void Dress(engine::Image* image, const IconList& icons, const char* name) {
    if (!image) return;
    // A missing entry and an entry without an icon are treated alike: the image keeps what it had
    // and a warning is logged.
    if (auto entry = icons.GetSprite(name, "LandingIcons"); entry && entry->icon) {
        image->SetSprite(entry->icon);
    } else {
        engine::Log::Warning("icon \"{}\" is not in the catalogue", name);
    }
}

}  // namespace

void StartupSprites::SetUISprites() {
    if (auto* icons = IconList::Instance.Get()) {
        if (auto* landing = LandingManager::Instance.Get()) {
            Dress(landing->pairIcons.Get(), *icons, "pairIcons");
            Dress(landing->shareCode.Get(), *icons, "shareCode");
            for (auto& h : landing->pairingPopupHearts) Dress(h.Get(), *icons, "pairingPopupHearts");
            for (auto& h : landing->pairedPopupHearts) Dress(h.Get(), *icons, "pairedPopupHearts");
        }
        if (auto* chat = ChatManager::Instance.Get())
            Dress(chat->inChateSticker.Get(), *icons, "inChatSticker");
        if (auto* game = MakingGameManager::Instance.Get()) Dress(game->backGround.Get(), *icons, "quizBG");
    }
    // Outside the catalogue test, so it runs even when there is no IconList.
    if (auto* packs = PackContainerManager::Instance.Get()) packs->MakeSingleton();
}
