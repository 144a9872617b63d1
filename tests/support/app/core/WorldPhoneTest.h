#pragma once
// One phone against an in-process world on a free loopback port: the engine's settings point at
// the world (its admin interface on, for faults), the phone's services sit on a root of the
// scene, accounts and relations are made through the phone's REST client, and the test reads
// back what the service stored.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/app/core/PhoneTest.h"
#include "app/core/VelmorClass.h"
#include "support/WorldTest.h"
#include "world/Database.h"

class ApiManager;
class GlobalDataStore;
class HomePage;
class LandingManager;
class UIManager;

class WorldPhoneTest : public testing_support::WorldTest<PhoneTest> {
  protected:
    world::WorldOptions Options() const override;
    void SetUp() override;
    void TearDown() override;

    // The phone's services on `root`, in the app's order: REST client, data store, page shell
    // (unless `pages` is false) and analytics.
    void AddServices(engine::SceneObject& root, bool pages = true);

    // ---- accounts on the service ----
    // A new account's record: `name`, an Android phone, an e-mail address, active, empty data.
    static VelmorClass::User Person(const std::string& name);
    // `user` created through the service: the stored record (`user` itself when that failed).
    VelmorClass::User Create(const VelmorClass::User& user);
    VelmorClass::User NewUser(const std::string& name) { return Create(Person(name)); }
    // A relation of `user1` and `user2` created through the service (the created one, or the
    // given one when that failed).
    VelmorClass::Relation NewRelation(int user1, std::optional<int> user2, bool active = true);
    // `user` saved through the service: the stored record (`user` itself when that failed).
    VelmorClass::User SaveUser(const VelmorClass::User& user);
    // A record replaced through the service, as another phone would.
    void PutUser(const VelmorClass::User& user);
    void PutRelation(const VelmorClass::Relation& relation);

    // ---- what the service holds ----
    VelmorClass::User User(int id);
    VelmorClass::Relation Relation(int id);
    // The JSON documents in the first column of `sql`'s rows.
    std::vector<nlohmann::json> Docs(std::string_view sql, const std::vector<world::Value>& params = {});
    // The push notifications the service holds, as posted, oldest first.
    std::vector<nlohmann::json> Pushes();

    ApiManager* api = nullptr;
    GlobalDataStore* store = nullptr;
    UIManager* ui = nullptr;
    LandingManager* landing = nullptr;
    HomePage* home = nullptr;
};
