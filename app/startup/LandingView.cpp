// The landing canvas's screens, each from its flow's builder: the welcome screen, the onboarding
// questionnaire, the pairing sheet with its popups and paired screen, and the no-connection
// screen over everything.
#include "app/startup/LandingManager.h"

void LandingManager::BuildScreens(engine::SceneObject& root) {
    BuildWelcomeScreen(root);
    BuildOnboarding(root);
    BuildPairingSheet(root);
    BuildNoConnectionScreen(root);
}
