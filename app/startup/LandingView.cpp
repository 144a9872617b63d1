// The landing canvas's screens, each from its flow's builder, bottom to top: the welcome screen,
// the onboarding questionnaire with its photo cropper, the sign-in sheet, the pairing sheet with
// its popups and paired screen, the legal texts, the golden milestone popup, and the
// no-connection screen over all.
#include "app/startup/LandingManager.h"

void LandingManager::BuildScreens(engine::SceneObject& root) {
    BuildWelcomeScreen(root);
    BuildOnboarding(root);
    BuildCropperScreen(root);
    BuildSignIn(root);
    BuildPairingSheet(root);
    BuildPairingController(root);
    BuildLegalPanel(root);
    BuildGoldenPopup(root);
    BuildNoConnectionScreen(root);
}
