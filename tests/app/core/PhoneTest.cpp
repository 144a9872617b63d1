/*
 * Prepares the static state that phone screen tests start from, such as language, signed-in user
 * and HTTP client, and gives them small helpers to read and tap the scene. The set-up helpers
 * write straight to process-wide data, so TearDown resets the language and table, and the client
 * if it was replaced, before the base class cleans up.
 */
#include "support/app/core/PhoneTest.h"

#include "app/core/GlobalDataStore.h"
#include "app/core/LxLocManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"

void PhoneTest::TearDown() {
    if (scripted_) engine::net::HttpClient::SetDefault(nullptr);
    LxLocManager::SetTable({});
    GlobalDataStore::AppLanguage = "English";
    AppCoreTest::TearDown();
}

void PhoneTest::UseEnglish() {
    LxLocManager::LoadTable(std::string(VELMOR_SOURCE_DIR) + "/content/localisation.json");
    LxLocManager::SetLanguage("English");
    GlobalDataStore::AppLanguage = "English";
}

// The flag makes TearDown remove this client; the returned pointer lets the test script its
// answers.
std::shared_ptr<engine::net::ScriptedHttpClient> PhoneTest::UseScriptedHttp() {
    scripted_ = true;
    auto http = std::make_shared<engine::net::ScriptedHttpClient>();
    engine::net::HttpClient::SetDefault(http);
    return http;
}

// Puts user 1 in a relation with partner 2 without any request; the partner's own record stays at
// its defaults.
void PhoneTest::Pair() {
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->id = 1;
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->partnerId = 2;
    GameData::myUser->data->relation = 30;
    GameData::myPartner = VelmorClass::User{};
}

void PhoneTest::SignInOffline(int id, const std::string& name, const std::string& code) {
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->id = id;
    GameData::myUser->name = name;
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->myPairCode = code;
}

bool PhoneTest::Shown(const engine::Handle<engine::SceneObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
}

bool PhoneTest::Shown(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }

// The marker tells a label that is gone from one whose text is empty.
std::string PhoneTest::Text(const engine::Handle<engine::Label>& label) {
    return label.Get() ? label.Get()->text() : "<none>";
}

bool PhoneTest::Tap(const engine::SceneObject& object) { return engine::Input::Tap(object).received(); }
