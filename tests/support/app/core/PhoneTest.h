#pragma once
// One phone's scene on the app fixture: the English texts, a scripted transport for a scene that
// answers its own requests, a couple signed in with no service behind it, and what a person sees
// and taps. After each test the texts it loaded or set are cleared and the transport put back.
#include <memory>
#include <string>

#include "support/app/core/AppCoreTest.h"
#include "engine/core/Handle.h"
#include "engine/net/ScriptedHttpClient.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

class PhoneTest : public AppCoreTest {
  protected:
    void TearDown() override;

    // The shipped localisation table, in English, and English as the app's language.
    void UseEnglish();
    // Every request goes to a scripted transport from now on; gives it.
    std::shared_ptr<engine::net::ScriptedHttpClient> UseScriptedHttp();
    // This phone's user 1, paired with user 2 in relation 30; the partner's record is empty.
    static void Pair();
    // This phone signed in as `name` (user `id`, own pair code `code`), unpaired.
    static void SignInOffline(int id, const std::string& name, const std::string& code);

    static bool Shown(const engine::Handle<engine::SceneObject>& object);
    static bool Shown(const engine::SceneObject* object);
    static std::string Text(const engine::Handle<engine::Label>& label);
    // A person's tap at the object's centre; whether the object received it.
    static bool Tap(const engine::SceneObject& object);

  private:
    bool scripted_ = false;
};
