/*
 * Drives text fields the way a user would, through simulated taps, typing and keys, and checks the
 * text, focus, caret and callbacks that result. The tests build their fields under the root made
 * in SetUp, give them focus, then send input. Focus has to come first, because typing goes to the
 * focused field and is refused when there is none.
 */
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Builder.h"
#include "engine/ui/Keyboard.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TextInputTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = &ui::Root("Main").Stretch().object();
    }
    // Not owned here: it points at the scene object the builder made and is null until SetUp has
    // run.
    SceneObject* root = nullptr;
};

TEST_F(TextInputTest, TypingRespectsTheLimitAndReturnSubmitsThenEndsEditing) {
    std::vector<std::string> events;
    auto input = ui::Input(*root, "PartnerCode").Size(760, 140).CharacterLimit(6);
    input.OnValueChanged([&](std::string t) { events.push_back("changed " + t); })
        .OnSubmit([&](std::string t) { events.push_back("submit " + t); })
        .OnEndEdit([&](std::string t) { events.push_back("end " + t); });

    EXPECT_FALSE(Input::TypeText("x")) << "nothing has focus yet";
    EXPECT_TRUE(Input::Tap(input).Reached(input));
    EXPECT_TRUE(input->isFocused());
    // Nine characters meet a limit of six, so XYZ is dropped. The whole call raises one change
    // event, not one for each character.
    Input::TypeText("ABC123XYZ");
    EXPECT_EQ(input->text(), "ABC123");
    EXPECT_EQ(input->textComponent->text(), "ABC123");
    Input::PressKey(Key::Backspace);
    // Return submits first and ends editing after; the events list below holds them to that order.
    Input::PressKey(Key::Return);
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed ABC123", "changed ABC12", "submit ABC12", "end ABC12"}));
    EXPECT_FALSE(Input::TypeText("more"));
}

TEST_F(TextInputTest, TappingElsewhereEndsEditingAndShowsThePlaceholderWhenEmpty) {
    int ended = 0;
    auto input = ui::Input(*root, "Name").Placeholder("Your name").OnEndEdit([&](std::string) { ++ended; });
    EXPECT_TRUE(input->placeholder->enabled);
    Input::Tap(input);
    Input::TypeText("Kim");
    EXPECT_FALSE(input->placeholder->enabled);
    Input::TapAt({0, 900});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(input->isFocused());
}

TEST_F(TextInputTest, ContentTypeAndReadOnlyFilterTyping) {
    struct Case {
        TextInput::ContentType type;
        bool readOnly;
        const char* typed;
        const char* expected;
    };
    using T = TextInput::ContentType;
    // A character that does not fit is dropped and typing goes on. In -4-2 the second minus is
    // refused because digits already stand before it, and in 1.2.3 the second point is refused,
    // which gives 1.23.
    for (auto c : {Case{T::Pin, false, "12a3", "123"}, Case{T::IntegerNumber, false, "-4-2", "-42"},
                   Case{T::DecimalNumber, false, "1.2.3", "1.23"}, Case{T::Standard, true, "hello", ""}}) {
        SCOPED_TRACE(c.typed);
        auto input = ui::Input(*root, "Field").ContentType(c.type).ReadOnly(c.readOnly);
        input->ActivateInputField();
        Input::TypeText(c.typed);
        EXPECT_EQ(input->text(), c.expected);
        Destroy(input.object());
    }
}

TEST_F(TextInputTest, FocusRaisesTheSimulatedKeyboardAndEndingEditLowersIt) {
    std::vector<int> heights;
    Keyboard::onHeightChanged.AddListener([&](int h) { heights.push_back(h); });
    Keyboard::simulatedHeight = 900;
    auto input = ui::Input(*root, "Message");
    Input::Tap(input);
    EXPECT_EQ(Keyboard::height(), 900);
    input->DeactivateInputField();
    EXPECT_EQ(Keyboard::height(), 0);
    EXPECT_EQ(heights, (std::vector<int>{900, 0}));
}

}  // namespace

namespace {

TEST_F(TextInputTest, CaretLimitAndDeletionMoveByCharactersAsSeen) {
    const std::string thumb = "\U0001F44D\U0001F3FD";  // four UTF-16 units
    auto input = ui::Input(*root, "Message").Size(760, 140).CharacterLimit(7);
    Input::Tap(input);
    // The e with its accent takes two units and the thumb four, so the a fills the limit of seven
    // and the b is dropped.
    Input::TypeText("e\u0301" + thumb + "ab");
    EXPECT_EQ(input->text(), "e\u0301" + thumb + "a") << "the limit counts UTF-16 units";
    Input::TypeText("\U0001F600");
    EXPECT_EQ(input->text(), "e\u0301" + thumb + "a") << "a pair that would pass the limit is not kept";
    struct Step {
        Key key;
        int caret;
        std::string text;
    };
    // Caret positions count code points, unlike the limit. The text has five, so the caret goes
    // left from 5 over the a to 4, over the two-point thumb to 2 and over the accented e to 0.
    // Delete then removes the whole thumb, and Backspace the whole accented e.
    const Step steps[] = {
        {Key::LeftArrow, 4, "e\u0301" + thumb + "a"},
        {Key::LeftArrow, 2, "e\u0301" + thumb + "a"},
        {Key::LeftArrow, 0, "e\u0301" + thumb + "a"},
        {Key::RightArrow, 2, "e\u0301" + thumb + "a"},
        {Key::Delete, 2, "e\u0301a"},
        {Key::Backspace, 0, "a"},
    };
    for (const auto& s : steps) {
        Input::PressKey(s.key);
        EXPECT_EQ(input->caretPosition(), s.caret);
        EXPECT_EQ(input->text(), s.text);
    }
    input->DeactivateInputField();
    // Six letters leave one unit free and the thumb's first pair needs two, so nothing of the
    // thumb is kept.
    input->SetText("abcdef" + thumb);
    EXPECT_EQ(input->text(), "abcdef") << "a cut never splits a pair";
}

}  // namespace
