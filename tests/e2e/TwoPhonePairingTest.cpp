// Two people on two phones against one world, through the several-phone driver: both sign up,
// one types the other's code and both show the paired screen on one relation; one unpairs and
// both end with relations of their own. Then the joiner is killed in the middle of its join:
// started again, it ends paired or unpaired, never half, on the phone as on the service.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "PhoneDriver.h"
#include "engine/storage/PrefsStore.h"
#include "world/SqlConnection.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Both phones through onboarding to the pairing sheet, each with its own name.
constexpr const char* kSignUp = R"(waituntil Loading/LoadingOverlay inactive 30
tap "text=Let's start"
wait 2
tap "text=Type your name"
alice: type Alice
bob: type Bob
tap "text=A woman"
tap "text=Continue"
wait 2
tap Landing/StageOfRelationship/HowLong/Body/AgeSlider
tap Landing/StageOfRelationship/Status/Body/Next
wait 1
tap "text=Continue"
wait 2.5
tap "text=Communication"
tap Landing/Interests/Finish/FinishButton
waituntil Landing/PairingSheet/PairButton active 30
wait 3
)";
// Bob types the code Alice's sheet shows.
constexpr const char* kTypeAlicesCode = R"(bob: tap Landing/PairingSheet/PartnerCode/SelectPartnerCode
bob: typefrom alice Landing/PairingSheet/MyCode
)";

class TwoPhonePairing : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("velmor-pairing-" + std::to_string(rd()));
        e2e::DriverOptions o;
        o.phoneProgram = (fs::path(VELMOR_BINARY_DIR) / "app" / "velmor").string();
        o.worldProgram = (fs::path(VELMOR_BINARY_DIR) / "world" / "velmor-world").string();
        o.workDir = (dir_ / "work").string();
        driver_.emplace(o);
        ASSERT_EQ(driver_->Start({"alice", "bob"}), "");
        Run(kSignUp);
        alice_ = AccountOf("alice");
        bob_ = AccountOf("bob");
        ASSERT_NE(alice_, 0);
        ASSERT_NE(bob_, 0);
    }
    void TearDown() override {
        driver_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Run(const std::string& lines) {
        auto run = driver_->Run(lines);
        ASSERT_TRUE(run.ok) << run.error;
    }
    // What the phone has stored (its preferences file), read as it is on disk now.
    std::string Stored(const std::string& phone, const char* key) const {
        return engine::PrefsStore(dir_ / "work" / phone / "prefs.json").GetString(key, "");
    }
    int AccountOf(const std::string& phone) const {
        const std::string id = Stored(phone, "HasBeenCreatedProfile");
        return id.empty() ? 0 : std::stoi(id);
    }
    // Moves every clock a second at a time until `holds` (at most `seconds`): the phones and the
    // world answer when they do, and the test goes on once the state it waits for is there.
    template <class Predicate>
    bool WaitFor(Predicate holds, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            if (holds()) return true;
            auto run = driver_->Run("wait 1\n");
            if (!run.ok) return false;
        }
        return holds();
    }
    // The records the world holds, by id, read from its database.
    std::map<int, Json> Records(const char* table) const {
        world::SqlConnection db((dir_ / "work" / "world.db").string());
        auto* statement = db.Prepared(std::string("SELECT id, doc FROM ") + table);
        std::map<int, Json> out;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            out[sqlite3_column_int(statement, 0)] =
                Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        }
        sqlite3_reset(statement);
        return out;
    }
    static int PartnerOf(const Json& user) {
        const auto& id = user["data"]["partnerId"];
        return id.is_number_integer() ? id.get<int>() : 0;
    }
    static int RelationOf(const Json& user) { return user["data"].value("relation", 0); }

    // The couple as the phone and the service both see it: the partner the service names for
    // `phone`'s account, checked against the relation, the partner's record and what the phone
    // stored. Gives the partner's id (0: unpaired).
    int AgreedPartner(const std::string& phone) {
        auto users = Records("users");
        auto relations = Records("relations");
        const int me = AccountOf(phone);
        const auto& user = users.at(me);
        const int partner = PartnerOf(user);
        const auto& relation = relations.at(RelationOf(user));
        EXPECT_TRUE(relation.value("active", false)) << phone << "'s relation is live";
        if (partner == 0) {
            EXPECT_EQ(relation.value("user1", 0), me) << phone << " owns its relation";
            EXPECT_TRUE(relation["user2"].is_null()) << phone << "'s relation waits for a partner";
            EXPECT_EQ(user["data"].value("myPairCode", ""), relation.value("code", "?"));
            return 0;
        }
        const auto& other = users.at(partner);
        EXPECT_EQ(PartnerOf(other), me) << "the partner's record names " << phone;
        EXPECT_EQ(RelationOf(other), RelationOf(user)) << "one relation for both";
        const int u1 = relation.value("user1", 0);
        const int u2 = relation["user2"].is_number_integer() ? relation["user2"].get<int>() : 0;
        EXPECT_TRUE((u1 == me && u2 == partner) || (u1 == partner && u2 == me)) << relation.dump();
        EXPECT_EQ(Stored(phone, "HasCouple"), std::to_string(partner)) << phone << " stored its partner";
        EXPECT_EQ(Stored(phone, "HasRelation"), std::to_string(RelationOf(user)));
        return partner;
    }

    fs::path dir_;
    std::optional<e2e::PhoneDriver> driver_;
    int alice_ = 0, bob_ = 0;
};

TEST_F(TwoPhonePairing, PairByCodeThenAnUnpairLeavesEachWithARelationOfItsOwn) {
    const int bobsOwn = RelationOf(Records("users").at(bob_));
    Run(std::string(kTypeAlicesCode) +
        "bob: tap Landing/PairingSheet/PairButton\n"
        "bob: waituntil Landing/FinishPair active 30\n"
        // Alice's phone learns of it from its next poll of the relation.
        "alice: waituntil Landing/FinishPair active 30\n"
        "bob: expect Landing/FinishPair/PartnerName text \"Alice\"\n"
        "alice: expect Landing/FinishPair/PartnerName text \"Bob\"\n");
    EXPECT_EQ(AgreedPartner("alice"), bob_);
    EXPECT_EQ(AgreedPartner("bob"), alice_);
    auto relations = Records("relations");
    EXPECT_EQ(RelationOf(Records("users").at(bob_)), RelationOf(Records("users").at(alice_)));
    EXPECT_EQ(relations.at(RelationOf(Records("users").at(alice_))).value("user1", 0), alice_)
        << "the shared relation is the code owner's";
    EXPECT_FALSE(relations.at(bobsOwn).value("active", true)) << "bob's former relation is retired";
    EXPECT_EQ(relations.at(bobsOwn).value("code", ""), "xxxxxx");

    // Alice unpairs from her settings page; Bob's phone, which missed the word, ends the couple
    // at its next start.
    const int shared = RelationOf(Records("users").at(alice_));
    // The couple's points reach the first level: each closes its popup to get the bar back.
    Run("tap Landing/FinishPair/StartPlaying\n"
        "waituntil Landing/FinishPair inactive 10\n"
        "waituntil Main/Pages/HomePage/GoldenMilestone active 10\n"
        "tap Main/Pages/HomePage/GoldenMilestone/main_cta_button/Button\n"
        "waituntil Main/Pages/HomePage/GoldenMilestone inactive 5\n"
        "alice: tap Main/Nav/Settings\n"
        "alice: tap Main/Pages/SettingsPage/PartnerCard/Unpair\n"
        "alice: tap Main/Pages/SettingsPage/UnpairConfirm/Card/Confirm\n"
        "alice: waituntil Main/Pages/SettingsPage inactive 10\n");
    auto unpaired = [&](int id) { return PartnerOf(Records("users").at(id)) == 0; };
    ASSERT_TRUE(WaitFor([&] { return unpaired(alice_); }, 30));
    Run("bob: kill\nbob: start\n");
    ASSERT_TRUE(WaitFor([&] { return unpaired(bob_); }, 30));
    EXPECT_EQ(AgreedPartner("alice"), 0);
    EXPECT_EQ(AgreedPartner("bob"), 0);
    auto users = Records("users");
    relations = Records("relations");
    EXPECT_NE(RelationOf(users.at(alice_)), RelationOf(users.at(bob_))) << "each has a relation of its own";
    EXPECT_NE(RelationOf(users.at(alice_)), shared);
    EXPECT_FALSE(relations.at(shared).value("active", true)) << "the shared relation is retired";
}

TEST_F(TwoPhonePairing, AJoinerKilledInTheMiddleOfItsJoinEndsPairedOrUnpairedNeverHalf) {
    // The service holds the join's first user write (Alice's record, which Bob's phone writes only
    // after its relation put has landed) until the test has killed Bob's phone: the kill falls
    // between the put and the user writes however slow the machine is, and no time decides it.
    httplib::Client world(driver_->worldUrl());
    auto fault = world.Post("/admin/fault",
                            Json{{"path", "/velmor/user/edit/" + std::to_string(alice_)},
                                 {"kind", "stall"},
                                 {"count", 1},
                                 {"stallMs", 60000}}
                                .dump(),
                            "application/json");
    ASSERT_TRUE(fault && fault->status == 200);
    const int shared = RelationOf(Records("users").at(alice_));
    const pid_t bob = driver_->Pids()[1];
    std::atomic<bool> cutOver{false};
    bool held = false;
    std::thread killer([&] {
        // The kill follows the event: the service says it holds the write.
        httplib::Client admin(driver_->worldUrl());
        while (!held && !cutOver) {
            auto faults = admin.Get("/admin/fault");
            held = faults && faults->status == 200 && Json::parse(faults->body).value("stalled", 0) == 1;
            if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (held) kill(bob, SIGKILL);
    });
    // Bob's phone waits for the held write, so the run ends only with the kill.
    auto cut =
        driver_->Run(std::string(kTypeAlicesCode) + "bob: tap Landing/PairingSheet/PairButton\nwait 5\n");
    cutOver = true;
    killer.join();
    ASSERT_TRUE(held) << "the join's user write reached the service";
    // The write ends unanswered to a phone that is gone; nothing of it is stored.
    auto cleared = world.Post("/admin/fault/clear", "{}", "application/json");
    ASSERT_TRUE(cleared && cleared->status == 200);
    auto relation = Records("relations").at(shared);
    ASSERT_TRUE(relation["user2"].is_number_integer() && relation["user2"].get<int>() == bob_)
        << "the put landed before the kill";
    EXPECT_FALSE(cut.ok) << "the run ends with Bob's phone";
    EXPECT_EQ(cut.phone, "bob");
    // Started again, Bob's phone finishes the join its put began (and Alice's poll finds Bob):
    // the couple stands on both phones and on the service, or the test ends on the half state.
    Run("bob: kill\nbob: start\n");
    auto agreed = [&] {
        auto users = Records("users");
        return PartnerOf(users.at(bob_)) == alice_ && PartnerOf(users.at(alice_)) == bob_ &&
               Stored("bob", "HasCouple") == std::to_string(alice_) &&
               Stored("alice", "HasCouple") == std::to_string(bob_);
    };
    WaitFor(agreed, 40);
    EXPECT_EQ(AgreedPartner("bob"), alice_);
    EXPECT_EQ(AgreedPartner("alice"), bob_);
}

}  // namespace
