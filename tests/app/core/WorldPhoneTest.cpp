/*
 * Runs the app's API layer against a simulated world's REST service and reads back what that
 * service holds. AddServices has to come first, because it sets the api pointer that the creating
 * and saving helpers call through. Those helpers wait for each reply, while User, Relation, Docs
 * and Pushes look straight into the world's records or database, so a test can compare what the
 * app sent with what was stored.
 */
#include "support/app/core/WorldPhoneTest.h"

#include "app/core/ApiManager.h"
#include "app/core/GlobalDataStore.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/home/UIManager.h"
#include "engine/json/Mapper.h"
#include "engine/settings/Settings.h"
#include "world/rest/RestService.h"

namespace {

// A record of the REST service's `table`, read as the app's type; an empty one when absent.
template <class T>
T Stored(world::World& world, const std::string& table, int id) {
    auto doc = world.Get<world::RestService>()->Record(table, id);
    EXPECT_TRUE(doc) << table << " " << id;
    // An absent record is parsed as an empty object, and a failed parse gives a default T, so the
    // caller gets a usable value after the failure is reported.
    return engine::json::FromJson<T>(doc ? doc->dump() : "{}").value.value_or(T{});
}

}  // namespace

world::WorldOptions WorldPhoneTest::Options() const {
    world::WorldOptions options;
    options.admin = true;
    return options;
}

void WorldPhoneTest::SetUp() {
    WorldTest::SetUp();
    // The base SetUp runs first, since the address belongs to the world it prepares.
    engine::Settings::SetWorldBaseUrl(BaseUrl());
}

void WorldPhoneTest::TearDown() {
    engine::Settings::ResetToDefaults();
    WorldTest::TearDown();
}

void WorldPhoneTest::AddServices(engine::SceneObject& root, bool pages) {
    api = &root.AddComponent<ApiManager>();
    store = &root.AddComponent<GlobalDataStore>();
    // Without pages, ui keeps whatever value it had before.
    if (pages) ui = &root.AddComponent<UIManager>();
    root.AddComponent<LudraAnalyticsManager>();
}

VelmorClass::User WorldPhoneTest::Person(const std::string& name) {
    VelmorClass::User user;
    user.name = name;
    user.platform = "Android";
    user.email = name + "@example.test";
    user.active = true;
    user.data = VelmorClass::UserData{};
    return user;
}

VelmorClass::User WorldPhoneTest::Create(const VelmorClass::User& user) {
    auto created = Await(api->CreateUser(user));
    EXPECT_TRUE(created.Success && created.Payload) << "creating " << user.name.value_or("");
    // A failed creation hands back the argument, without an id from the service, so the test can
    // go on to its next check.
    return created.Payload.value_or(user);
}

VelmorClass::Relation WorldPhoneTest::NewRelation(int user1, std::optional<int> user2, bool active) {
    VelmorClass::Relation relation;
    relation.user1 = user1;
    relation.user2 = user2;
    relation.active = active;
    auto created = Await(api->CreateRelation(relation));
    EXPECT_TRUE(created.Payload) << "creating the relation of " << user1;
    return created.Payload.value_or(relation);
}

VelmorClass::User WorldPhoneTest::SaveUser(const VelmorClass::User& user) {
    auto saved = Await(api->UpdateUser(user));
    EXPECT_TRUE(saved.Payload) << "saving " << user.id;
    return saved.Payload.value_or(user);
}

void WorldPhoneTest::PutUser(const VelmorClass::User& user) {
    // A failed ASSERT leaves this helper only; the calling test carries on.
    ASSERT_TRUE(Await(api->UpdateUser(user)).Success);
}

void WorldPhoneTest::PutRelation(const VelmorClass::Relation& relation) {
    ASSERT_TRUE(Await(api->UpdateRelation(relation)).Success);
}

VelmorClass::User WorldPhoneTest::User(int id) { return Stored<VelmorClass::User>(world(), "users", id); }

VelmorClass::Relation WorldPhoneTest::Relation(int id) {
    return Stored<VelmorClass::Relation>(world(), "relations", id);
}

std::vector<nlohmann::json> WorldPhoneTest::Docs(std::string_view sql,
                                                 const std::vector<world::Value>& params) {
    std::vector<nlohmann::json> out;
    // The query's first column must hold JSON text, because parse throws on anything else.
    for (const auto& row : world().db().Query(sql, params)) out.push_back(nlohmann::json::parse(row.Text(0)));
    return out;
}

std::vector<nlohmann::json> WorldPhoneTest::Pushes() {
    // The rowid settles the order of pushes that share a creation time.
    return Docs("SELECT doc FROM push_notifications ORDER BY created_at, rowid");
}
