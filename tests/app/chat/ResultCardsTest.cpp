// The result cards the daily poll and the games post into the couple's chat.
#include "app/chat/ChatManager.h"
#include "app/core/ApiManager.h"
#include "support/app/core/AppCoreTest.h"
#include "app/core/PrefKeys.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "engine/json/Json.h"

namespace {

// Starts each test with just an ApiManager. The tests add the chat, shell or partner themselves,
// because those decide which way a card goes.
class ResultCards : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        api = &engine::SceneObject::Create("Api").AddComponent<ApiManager>();
        Step();
    }
    ApiManager* api = nullptr;
};

}  // namespace

TEST_F(ResultCards, PollCardGoesToAnExistingChatAtOnce) {
    // A partner has to be set, even an empty one; without it the card leads to pairing, as the
    // last test shows.
    GameData::myPartner = VelmorClass::User{};
    auto& chatObj = engine::SceneObject::Create("Chat");
    auto& chat = chatObj.AddComponent<ChatManager>();
    api->SendJsonToChat(3, "Poll", "DAILY POLL", "bonus?", "question?", "yes", "no", 1, 2, "b1", "b2",
                        "2026-03-02 23:59:59", "{}");
    ASSERT_EQ(chat.outbox.size(), 1u);
    // Comparing the raw text also pins the field order and the defaults: the topic and game
    // fields, which this call doesn't take, are still written as empty, false or 0.
    EXPECT_EQ(
        chat.outbox[0],
        R"({"senderId":3,"type":"Poll","title":"DAILY POLL","bonusTitle":"bonus?","body":"question?",)"
        R"("endDate":"2026-03-02 23:59:59","myAnswer":"yes","myAnswerIndex":1,"partnerAnswer":"no",)"
        R"("partnerAnswerIndex":2,"myBonus":"b1","partnerBonus":"b2","topicType":"","topicTitle":"",)"
        R"("toDayPoleJson":"{}","iDid":false,"partnerDid":false,"topicId":0,"myGameAnswer":0,"partnerGameAnswer":0})");
    // Contrast with the game card below, where no chat exists yet and this key ends up as "Dont".
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::Chat));
    EXPECT_EQ(api->requestCounter, 1);
}
TEST_F(ResultCards, GameCardCreatesTheChatPageWhenNeeded) {
    GameData::myPartner = VelmorClass::User{};
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->partnerId = 2;
    auto& shell = engine::SceneObject::Create("Shell");
    shell.AddComponent<UIManager>();
    MainManager::TopicData topic;
    topic.id = 7;
    topic.type = "Quiz";
    api->SendGameToChat(3, "Game", topic, "Quiz title", true, false, 7, 4, 0);
    // The test made no ChatManager, so this one was created while sending the card.
    ASSERT_TRUE(ChatManager::Instance);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::Chat), "Dont");
    ASSERT_EQ(ChatManager::Instance->outbox.size(), 1u);
    auto card = engine::json::FromPlainJson<MainManager::ChatShareData>(ChatManager::Instance->outbox[0]);
    ASSERT_TRUE(card.value);
    // The given title travels as topicTitle and leaves title empty, while the topic itself is
    // serialised into body.
    EXPECT_EQ(card.value->title, "");
    EXPECT_EQ(card.value->topicTitle, "Quiz title");
    EXPECT_EQ(
        card.value->body,
        R"({"id":7,"title_loc":[],"text_loc":[],"category":"","icon":"","topicColor":"","type":"Quiz","topic":""})");
    EXPECT_EQ(card.value->myGameAnswer, 4);
}
// No partner is set here, so the call opens the pairing sheet and creates no chat page that could
// hold the card.
TEST_F(ResultCards, CardWithoutPartnerOpensPairingAndIsNotSent) {
    auto& shell = engine::SceneObject::Create("Shell");
    shell.AddComponent<UIManager>();
    auto& landing = shell.AddComponent<LandingManager>();
    api->SendJsonToChat(3, "Poll", "DAILY POLL", "", "", "", "", 0, 0, "", "", "", "");
    EXPECT_FALSE(ChatManager::Instance);
    EXPECT_TRUE(landing.PairingSheetOpen());
}
