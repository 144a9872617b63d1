// The three questionnaire screens: name, photo and gender; how long together and the
// relationship status; interests. Each screen's element tree is laid out by child index, the way
// the onboarding animations address it (child 1/1 of step 1 is its subtitle, and so on).
#include <array>

#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/startup/OnBoardAnimation.h"
#include "app/startup/OnboardingBackdrop.h"
#include "app/kit/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Builder.h"

namespace {

constexpr float kScreenTop = 1170;
// The backdrop cards are as wide as the onboarding animation makes them (the screen less 102);
// a step's content sits inside them with the card padding.
constexpr float kCardWidth = 1080 - 102;
constexpr float kContentWidth = kCardWidth - 2 * Theme::cardPadding;
// The call to action sits below the cards, with a spacing step between them.
constexpr float kCtaY = -kScreenTop + Theme::bottomSafeArea + Theme::space3 + Theme::primaryButtonHeight / 2;
// Where the finish label rests once an interest is picked, from its holder's left edge; the
// holder is twice as wide, so the label sits centred.
constexpr float kFinishLabelX = 443;

// Translucent white, the fill of the step cards.
constexpr engine::Color kCardFill{1, 1, 1, 116.f / 255.f};

engine::SceneObject& Screen(engine::SceneObject& root, const char* name) {
    // Clear, so the backdrop's cards show through, yet it takes the touches meant for what lies beneath.
    auto screen = ui::Panel(root, name).Stretch().Color(engine::Color::Clear()).Alpha(1);
    screen.object().SetActive(false);
    return screen;
}

// A back button in the top left corner, below the top safe area.
void BackButton(engine::SceneObject& screen, LandingManager& landing) {
    auto holder = ui::Panel(screen, "Back")
                      .Size(Theme::minTapTarget, Theme::minTapTarget)
                      .At(-kContentWidth / 2 + Theme::iconSize / 2,
                          kScreenTop - Theme::topSafeArea - Theme::minTapTarget / 2 - Theme::space1);
    auto button = ui::Button(holder, "BackButton").Stretch().Color(engine::Color::Clear());
    ui::Image(button, "Icon")
        .Sprite(Pictures::Icon("back", Theme::iconSize, Theme::tealDeep))
        .Size(Theme::iconSize, Theme::iconSize)
        .Raycast(false);
    engine::Handle<LandingManager> self(&landing);
    button.OnClick([self] {
        if (auto* me = self.Get()) me->BackScreen();
    });
}

// Title (ink) and subtitle (teal) at the top of a step.
engine::SceneObject& Header(engine::SceneObject& screen, const std::string& title,
                            const std::string& subtitle) {
    auto header = ui::Panel(screen, "Header").Size(kContentWidth, 220).At(0, 780);
    ui::Label(header, "Title", title)
        .Size(kContentWidth, Theme::LineHeight(Theme::title) * 2)
        .At(0, 40)
        .FontSize(Theme::title.size)
        .Font(Theme::title.font)
        .Align(engine::TextAlign::Left)
        .Color(Theme::ink)
        .Raycast(false);
    ui::Label(header, "Subtitle", subtitle)
        .Size(kContentWidth, Theme::LineHeight(Theme::body))
        .At(0, -80)
        .FontSize(Theme::body.size)
        .Font(Theme::body.font)
        .Align(engine::TextAlign::Left)
        .Color(Theme::teal)
        .Raycast(false);
    return header;
}

// A hint under a step's answers, hidden until a confirm finds nothing set.
engine::Handle<engine::SceneObject> Hint(engine::SceneObject& parent, const char* name, float y) {
    auto hint = ui::Label(parent, name, LxLocManager::text("OnBoarding/fillOptionsHint"))
                    .Size(kContentWidth, Theme::LineHeight(Theme::caption) * 2)
                    .At(0, y)
                    .FontSize(Theme::caption.size)
                    .Font(Theme::caption.font)
                    .Center()
                    .Color(Theme::alert)
                    .Raycast(false);
    hint.object().SetActive(false);
    return engine::Handle<engine::SceneObject>(&hint.object());
}

// A primary button inside a holder that carries the press animation.
ui::ButtonBuilder PrimaryButton(engine::SceneObject& screen, const char* holderName, const char* name,
                                const std::string& text, float y) {
    auto holder = ui::Panel(screen, holderName).Size(kContentWidth, Theme::primaryButtonHeight).At(0, y);
    LandingManager::AddPressAnimation(holder);
    auto button = ui::ButtonWithLabel(holder, name, text).Stretch().Color(Theme::teal);
    button.object().GetComponent<engine::Image>()->SetCornerRadius(
        Theme::PillRadius(Theme::primaryButtonHeight));
    if (auto* label = button.label().Get()) {
        label->fontSize = Theme::label.size;
        label->font = Theme::label.font;
        label->color = Theme::TextOn(Theme::teal);
    }
    return button;
}

// A card of step 2: a holder (scaled in) whose "Body" (faded in) carries the question; returns the body.
engine::SceneObject& QuestionCard(engine::SceneObject& screen, const char* name, float y,
                                  const std::string& question) {
    auto holder = ui::Panel(screen, name).Size(kContentWidth, 420).At(0, y).Alpha(1);
    auto body = ui::Image(holder, "Body", kCardFill).Stretch().Radius(Theme::cardRadius).Alpha(1);
    body->SetBorder(3, Theme::line);
    ui::Label(body, "Question", question)
        .Size(kContentWidth - 2 * Theme::cardPadding, Theme::LineHeight(Theme::heading))
        .At(0, 130)
        .FontSize(Theme::heading.size)
        .Font(Theme::heading.font)
        .Align(engine::TextAlign::Left)
        .Color(Theme::tealDeep)
        .Raycast(false);
    return body;
}

}  // namespace

void LandingManager::BuildOnboarding(engine::SceneObject& root) {
    engine::Handle<LandingManager> self(this);

    // The backdrop: the page colour and six card shapes, three levels under a full-width container.
    auto container = ui::Panel(root, "OnboardingBackdrop").Stretch();
    auto back = ui::Image(container, "Back", Theme::paper).Stretch().Alpha(0, true, false).Raycast(false);
    auto cards = ui::Panel(back, "Cards").Stretch();
    const std::array<engine::Color, 3> cardColors{
        engine::Color::Hex("#B1DDD4"), engine::Color::Hex("#F0BEAE"), engine::Color::Hex("#CCD99F")};
    std::array<engine::Handle<engine::RectTransform>, 6> shapes;
    for (size_t i = 0; i < shapes.size(); ++i) {
        auto shape = ui::Image(cards, "Shape" + std::to_string(i), cardColors[i / 2])
                         .Anchor(0.5f, 1)
                         .Pivot(0.5f, 1)
                         .Size(978, 977)
                         .At(0, 1080)
                         .Radius(Theme::cardRadius)
                         .Raycast(false);
        // A step shows two shapes of its colour, one above the other. The lower one (even)
        // reaches behind the upper one's rounded bottom corners with a band of its colour, so
        // the two read as one card.
        if (i % 2 == 0) {
            ui::Image(shape, "Bridge", cardColors[i / 2])
                .Anchors({0, 1}, {1, 1})
                .Pivot(0.5f, 0.5f)
                .Size(0, 2 * Theme::cardRadius)
                .At(0, 0)
                .Raycast(false);
        }
        shapes[i] = &shape.rect();
    }

    // Step 1: name, photo and gender.
    {
        auto& screen = Screen(root, "CreateProfile");
        CreateProfileCanvasGroup = &screen;
        BackButton(screen, *this);  // 0
        Header(screen, LxLocManager::text("OnBoarding/profileTitle"),
               LxLocManager::text("OnBoarding/profileSubtitle"));                    // 1
        auto photo = ui::Panel(screen, "Photo").Size(360, 360).At(0, 400).Alpha(1);  // 2
        auto pick = ui::Button(photo, "PhotoButton").Stretch().Color(kCardFill);
        pick.object().GetComponent<engine::Image>()->SetCornerRadius(180);
        pick.object().GetComponent<engine::Image>()->SetBorder(3, Theme::line);
        selectProfilePicBtn = pick;
        ui::Image(pick, "Icon")
            .Sprite(Pictures::Icon("camera", Theme::iconSize, Theme::tealDeep))
            .Size(Theme::iconSize, Theme::iconSize)
            .At(0, 36)
            .Color(Theme::tealDeep)
            .Raycast(false);
        ui::Label(pick, "Label", LxLocManager::text("OnBoarding/addPhoto"))
            .Size(300, Theme::LineHeight(Theme::caption))
            .At(0, -48)
            .FontSize(Theme::caption.size)
            .Center()
            .Color(Theme::tealDeep)
            .Raycast(false);
        // The preview fades in with the step, and stays clear until a photo is picked.
        auto previewGroup = ui::Panel(photo, "ProfilePicGroup").Stretch().Alpha(1, false, false);
        auto preview =
            ui::Image(previewGroup, "ProfilePic").Stretch().Radius(180).Alpha(0, false, false).Raycast(false);
        profilePicImg = preview;
        auto small = ui::Button(photo, "EditPhoto")
                         .Size(Theme::minTapTarget, Theme::minTapTarget)
                         .At(130, -130)
                         .Color(Theme::teal);
        small.object().GetComponent<engine::Image>()->SetCornerRadius(Theme::minTapTarget / 2);
        ui::Image(small, "Icon").Sprite(Pictures::Icon("edit", 56, Theme::white)).Size(56, 56).Raycast(false);
        selectProfilePicSmallBtn = small;

        auto details = ui::Panel(screen, "Details").Size(kContentWidth, 900).At(0, -260).Alpha(1);  // 3
        auto card = ui::Image(details, "NameCard", kCardFill).Size(kContentWidth, 200).At(0, 330).Radius(48);
        card->SetBorder(3, Theme::line);
        ui::Image(card, "Icon")
            .Sprite(Pictures::Icon("profile", Theme::iconSize, Theme::tealDeep))
            .Size(Theme::iconSize, Theme::iconSize)
            .At(-kContentWidth / 2 + Theme::cardPadding + Theme::iconSize / 2, 0)
            .Color(Theme::tealDeep)
            .Raycast(false);
        ui::Label(card, "Caption", LxLocManager::text("OnBoarding/yourName"))
            .Size(kContentWidth - 220, Theme::LineHeight(Theme::caption))
            .At(50, 50)
            .FontSize(Theme::caption.size)
            .Align(engine::TextAlign::Left)
            .Color(Theme::tealDeep)
            .Raycast(false);
        auto name = ui::Input(card, "NameField")
                        .Size(kContentWidth - 220, Theme::textFieldHeight - 24)
                        .At(50, -30)
                        .CharacterLimit(40)
                        .Placeholder(LxLocManager::text("OnBoarding/namePlaceholder"))
                        .FontSize(Theme::body.size)
                        .Color(engine::Color::Clear())
                        .OnValueChanged([self](std::string) {
                            if (auto* me = self.Get()) {
                                me->OnBoardingNameChanged();
                                me->CheckMyNameInputField();
                            }
                        });
        if (auto* text = name->textComponent.Get()) text->color = Theme::ink;
        if (auto* placeholder = name->placeholder.Get()) placeholder->color = Theme::mist;
        myNameInputField = name;
        myNameInput = name->textComponent;

        ui::Label(details, "GenderTitle", LxLocManager::text("OnBoarding/genderTitle"))
            .Size(kContentWidth, Theme::LineHeight(Theme::heading))
            .At(0, 150)
            .FontSize(Theme::heading.size)
            .Font(Theme::heading.font)
            .Align(engine::TextAlign::Left)
            .Color(Theme::ink)
            .Raycast(false);
        auto genders =
            ui::Panel(details, "Genders").Size(kContentWidth, Theme::secondaryButtonHeight).At(0, 20);
        const std::array<std::pair<const char*, std::string>, 3> values{
            {{"Female", LxLocManager::text("OnBoarding/female")},
             {"Male", LxLocManager::text("OnBoarding/male")},
             {"Other", LxLocManager::text("OnBoarding/other")}}};
        allGenderButtonsText.clear();
        const float width = (kContentWidth - 2 * Theme::space2) / 3;
        for (size_t i = 0; i < values.size(); ++i) {
            auto button = ui::Button(genders, values[i].first)
                              .Size(width, Theme::secondaryButtonHeight)
                              .At((static_cast<float>(i) - 1) * (width + Theme::space2), 0)
                              .Color(Theme::lime);
            button.object().GetComponent<engine::Image>()->SetCornerRadius(
                Theme::PillRadius(Theme::secondaryButtonHeight));
            auto label = ui::Label(button, "Text", values[i].second)
                             .Stretch(Theme::space2, 0, 68, 0)
                             .Center()
                             .FontSize(Theme::label.size)
                             .Font(engine::Font::Light)
                             .Color(Theme::ink)  // text on lime is ink
                             .Wrap(false)
                             .AutoSize(Theme::caption.size, Theme::label.size)
                             .Ellipsis()
                             .Raycast(false);
            ui::Image(button, "Mark")
                .Sprite(Pictures::Icon("check", 48, Theme::ink))
                .Size(48, 48)
                .At(width / 2 - 40, 0)
                .Active(false)
                .Raycast(false);
            allGenderButtonsText.push_back(label);
            std::string value = values[i].first;
            button.OnClick([self, value] {
                if (auto* me = self.Get()) me->SelectGender(value);
            });
        }
        fillOptionsHint = Hint(details, "FillOptionsHint", -110);
        auto confirm = PrimaryButton(screen, "Confirm", "ConfirmButton",
                                     LxLocManager::text("OnBoarding/continue"), kCtaY);  // 4
        confirmCreateProfileBtn = confirm;
        confirm.Interactable(false);

        // The photo source chooser: a sheet from the bottom with gallery, camera and close.
        auto chooser =
            ui::Panel(screen, "SelectImage").Stretch().Color(engine::Color{0, 0, 0, Theme::sheetDimAlpha});
        SelectImageUIGO = &chooser.object();
        auto sheet = ui::Image(chooser, "Sheet", Theme::paper).Size(1080, 760).At(0, -kScreenTop + 380);
        sheet->cornerRadius[0] = sheet->cornerRadius[1] = Theme::sheetRadius;
        ui::Label(sheet, "Title", LxLocManager::text("OnBoarding/photoFrom"))
            .Size(kContentWidth, Theme::LineHeight(Theme::heading))
            .At(0, 270)
            .FontSize(Theme::heading.size)
            .Font(Theme::heading.font)
            .Center()
            .Color(Theme::ink)
            .Raycast(false);
        auto sourceButton = [&](const char* name, const std::string& text, float y) {
            auto holder = ui::Panel(sheet, std::string(name) + "Holder")
                              .Size(kContentWidth, Theme::secondaryButtonHeight)
                              .At(0, y);
            AddPressAnimation(holder);
            auto b = ui::ButtonWithLabel(holder, name, text).Stretch().Color(Theme::teal);
            b.object().GetComponent<engine::Image>()->SetCornerRadius(
                Theme::PillRadius(Theme::secondaryButtonHeight));
            if (auto* l = b.label().Get()) {
                l->fontSize = Theme::label.size;
                l->font = Theme::label.font;
                l->color = Theme::TextOn(Theme::teal);
            }
            return engine::Handle<engine::Button>(&b.component());
        };
        selectImageFromGallry = sourceButton("Gallery", LxLocManager::text("OnBoarding/fromGallery"), 130);
        selectImageFromCamera = sourceButton("Camera", LxLocManager::text("OnBoarding/fromCamera"), -20);
        auto close = ui::ButtonWithLabel(sheet, "Close", LxLocManager::text("OnBoarding/close"))
                         .Size(kContentWidth, Theme::secondaryButtonHeight)
                         .At(0, -170)
                         .Color(engine::Color::Clear());
        if (auto* l = close.label().Get()) {
            l->fontSize = Theme::label.size;
            l->font = Theme::label.font;
            l->color = Theme::tealDeep;
        }
        closeSelectImageUI = close;
        chooser.object().SetActive(false);
    }

    // Step 2: how long together and the relationship status.
    {
        auto& screen = Screen(root, "StageOfRelationship");
        StageOfRelationshipAndInterestCanvasGroup = &screen;
        BackButton(screen, *this);  // 0
        Header(screen, LxLocManager::text("OnBoarding/stageTitle"),
               LxLocManager::text("OnBoarding/stageSubtitle"));  // 1
        ui::Panel(screen, "Top");                                // 2
        auto& howLongBody =
            QuestionCard(screen, "HowLong", 300, LxLocManager::text("OnBoarding/howLong"));  // 3
        auto slider = ui::Slider(howLongBody, "AgeSlider")
                          .Size(kContentWidth - 2 * Theme::cardPadding, 96)
                          .At(0, 0)
                          .Range(0, 100)
                          .Value(0)
                          .OnValueChanged([self](float) {
                              if (auto* me = self.Get()) me->RelationAgeSliderOnChange();
                          });
        if (auto* bg = slider.object().Find("Background")) {
            if (auto* img = bg->GetComponent<engine::Image>()) img->color = Theme::line;
        }
        if (auto* fill = slider.object().Find("FillArea/Fill")) {
            if (auto* img = fill->GetComponent<engine::Image>()) img->color = Theme::teal;
        }
        if (auto* handle = slider.object().Find("HandleArea/Handle")) {
            if (auto* img = handle->GetComponent<engine::Image>()) {
                img->color = Theme::tealDeep;
                img->SetCornerRadius(48);
            }
        }
        relationAgeSlider = slider;
        auto age = ui::Label(howLongBody, "AgeText", LxLocManager::text("OnBoarding/lessThan"))
                       .Size(kContentWidth - 2 * Theme::cardPadding, Theme::LineHeight(Theme::body))
                       .At(0, -120)
                       .FontSize(Theme::body.size)
                       .Center()
                       .Color(Theme::ink)
                       .Raycast(false);
        relationAgeText = age;

        auto& statusBody =
            QuestionCard(screen, "Status", -180, LxLocManager::text("OnBoarding/statusTitle"));  // 4
        auto statusLabel = ui::Label(statusBody, "StatusText", LxLocManager::text("OnBoarding/status0"))
                               .Size(kContentWidth - 2 * Theme::cardPadding - 2 * Theme::minTapTarget,
                                     Theme::LineHeight(Theme::heading))
                               .At(0, -40)
                               .FontSize(Theme::body.size)
                               .Font(engine::Font::Bold)
                               .Center()
                               .AutoSize(Theme::caption.size, Theme::body.size)
                               .Ellipsis()
                               .Color(Theme::ink)
                               .Raycast(false);
        relationShipStatus = statusLabel;
        auto arrow = [&](const char* name, float rotation, float x, int step) {
            auto b = ui::Button(statusBody, name)
                         .Size(Theme::minTapTarget, Theme::minTapTarget)
                         .At(x, -40)
                         .Color(engine::Color::Clear());
            ui::Image(b, "Icon")
                .Sprite(Pictures::Icon("chevronRight", Theme::iconSize, Theme::teal))
                .Size(Theme::iconSize, Theme::iconSize)
                .Rotation(rotation)
                .Raycast(false);
            b.OnClick([self, step] {
                if (auto* me = self.Get()) me->MoveStatusPicker(step);
            });
        };
        const float edge = (kContentWidth - 2 * Theme::cardPadding - Theme::minTapTarget) / 2;
        arrow("Previous", 180, -edge, -1);
        arrow("Next", 0, edge, 1);

        auto confirm = PrimaryButton(screen, "Confirm", "ConfirmButton",
                                     LxLocManager::text("OnBoarding/continue"), kCtaY);  // 5
        confirmRelationStatusBtn = confirm;
        fillOptionsHint1 = Hint(screen, "FillOptionsHint", kCtaY + Theme::primaryButtonHeight);
    }

    // Step 3: interests and the finish button.
    {
        auto& screen = Screen(root, "Interests");
        InterestPanelCanvasGroup = &screen;
        BackButton(screen, *this);                                          // 0
        auto header = ui::Panel(screen, "HeaderGroup").Stretch().Alpha(1);  // 1
        Header(header, LxLocManager::text("OnBoarding/interestTitle"),
               LxLocManager::text("OnBoarding/interestSubtitle"));
        // 2: the three progress dots, all done on the last step.
        auto dots = ui::Panel(screen, "Progress")
                        .Size(3 * 24 + 2 * 24, 24)
                        .At(0, kScreenTop - Theme::topSafeArea - 72);
        for (int i = 0; i < 3; ++i) {
            ui::Image(dots, "Dot" + std::to_string(i), OnBoardAnimation::progressDot)
                .Size(24, 24)
                .At(static_cast<float>(i - 1) * 48, 0)
                .Radius(12)
                .Raycast(false);
        }
        for (int i = 3; i < 8; ++i) ui::Panel(screen, "Slot" + std::to_string(i));        // 3 to 7
        ui::Label(screen, "Question", LxLocManager::text("OnBoarding/interestQuestion"))  // 8
            .Size(kContentWidth, Theme::LineHeight(Theme::heading) * 2)
            .At(0, 520)
            .FontSize(Theme::heading.size)
            .Font(Theme::heading.font)
            .Align(engine::TextAlign::Left)
            .Color(Theme::ink)
            .Raycast(false);
        for (int i = 9; i < 28; ++i) ui::Panel(screen, "Slot" + std::to_string(i));            // 9 to 27
        auto tiles = ui::Panel(screen, "Tiles").Size(kContentWidth, 900).At(0, -40).Alpha(1);  // 28
        auto grid = ui::Panel(tiles, "InterestController").Stretch();
        interestController = &grid.object();
        const std::array<std::string, 6> names{
            LxLocManager::text("OnBoarding/interest0"), LxLocManager::text("OnBoarding/interest1"),
            LxLocManager::text("OnBoarding/interest2"), LxLocManager::text("OnBoarding/interest3"),
            LxLocManager::text("OnBoarding/interest4"), LxLocManager::text("OnBoarding/interest5")};
        const float tileW = (kContentWidth - Theme::cardGap) / 2, tileH = 260;
        for (int i = 0; i < 6; ++i) {
            const float x = (i % 2 == 0 ? -1.f : 1.f) * (tileW + Theme::cardGap) / 2;
            const float y = 450 - tileH / 2 - static_cast<float>(i / 2) * (tileH + Theme::cardGap);
            auto tile = ui::Button(grid, "Interest" + std::to_string(i))
                            .Size(tileW, tileH)
                            .At(x, y)
                            .Color(engine::Color::Clear());
            auto body =
                ui::Image(tile, "Body", Theme::teal).Stretch().Radius(Theme::cardRadius).Raycast(false);
            body->color.a = 0.8f;
            ui::Label(body, "Text", names[static_cast<size_t>(i)])
                .Stretch(Theme::cardPadding, Theme::space2, Theme::cardPadding, Theme::space2)
                .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Bottom)
                .FontSize(Theme::label.size)
                .AutoSize(Theme::caption.size, Theme::label.size)
                .Font(Theme::label.font)
                .Color(Theme::paper)
                .Raycast(false);
            ui::Image(body, "Ring", engine::Color::Clear())
                .Stretch()
                .Radius(Theme::cardRadius)
                .Border(6, Theme::lime)
                .Active(false)
                .Raycast(false);
            ui::Image(body, "Check")
                .Sprite(Pictures::Icon("checkCircle", 56, Theme::lime))
                .Size(56, 56)
                .At(tileW / 2 - 56, tileH / 2 - 56)
                .Active(false)
                .Raycast(false);
            tile.OnClick([self, i] {
                if (auto* me = self.Get()) me->SelectInterest(i);
            });
        }

        // 29: the finish button, its label (the holder's third child) and the label's icon.
        auto holder = ui::Panel(screen, "Finish").Size(2 * kFinishLabelX, 240).At(0, kCtaY);
        AddPressAnimation(holder);
        auto button = ui::Button(holder, "FinishButton")
                          .Size(2 * kFinishLabelX, Theme::primaryButtonHeight)
                          .Color(Theme::teal);
        button.object().GetComponent<engine::Image>()->SetCornerRadius(
            Theme::PillRadius(Theme::primaryButtonHeight));
        button.Interactable(false);
        finishUp = button;
        ui::Panel(holder, "Shade");
        auto label = ui::Label(holder, "Label", LxLocManager::text("OnBoarding/continue"))
                         .Anchor(0, 1)
                         .Size(520, Theme::LineHeight(Theme::label))
                         .At(400, -120)
                         .FontSize(Theme::label.size)
                         .Font(Theme::label.font)
                         .Center()
                         .Color(Theme::TextOn(Theme::teal))
                         .Raycast(false);
        ui::Image(label, "Icon")
            .Sprite(Pictures::Icon("chevronRight", 56, Theme::white))
            .Size(56, 56)
            .At(260 + 28, 0)
            .Raycast(false);
        button.OnClick([self] {
            if (auto* me = self.Get()) me->GoSubmitCreateName(1);
        });
        fillOptionsHint2 = Hint(screen, "FillOptionsHint", kCtaY + Theme::primaryButtonHeight);  // 30
        auto failed =
            ui::Label(screen, "CreateAccountFailed", LxLocManager::text("OnBoarding/createFailed"))  // 31
                .Size(kContentWidth, Theme::LineHeight(Theme::caption) * 2)
                .At(0, kCtaY + Theme::primaryButtonHeight)
                .FontSize(Theme::caption.size)
                .Center()
                .Color(Theme::alert)
                .Raycast(false);
        failed.object().SetActive(false);
        createAccountFailedText = failed;
    }

    auto& backdrop = container.object().AddComponent<OnboardingBackdrop>();
    backdrop.backdrop = back.object().GetComponent<engine::AlphaGroup>();
    backdrop.steps = {CreateProfileCanvasGroup, StageOfRelationshipAndInterestCanvasGroup,
                      InterestPanelCanvasGroup};
    auto& animation = container.object().AddComponent<OnBoardAnimation>();
    animation.targetTransform = &CreateProfileCanvasGroup->Rect();
    animation.targetSecondTransform = &StageOfRelationshipAndInterestCanvasGroup->Rect();
    animation.targetThirdTransform = &InterestPanelCanvasGroup->Rect();
    animation.firstPhaseCTA = confirmCreateProfileBtn->object().parent();
    animation.secondPhaseCTA = confirmRelationStatusBtn->object().parent();
    animation.thirdPhaseCTA = finishUp->object().parent();
    animation.Shape0 = shapes[0], animation.Shape1 = shapes[1], animation.Shape2 = shapes[2];
    animation.Shape3 = shapes[3], animation.Shape4 = shapes[4], animation.Shape5 = shapes[5];
    onBoardAnimation = &animation;

    // The welcome screen's start button (built before the questionnaire) leads to step 1.
    if (auto* start = finishLandingBtn.Get()) {
        start->onClick.RemoveAllListeners();
        start->onClick.AddListener([self] {
            auto* me = self.Get();
            if (!me) return;
            me->StartRoutine(me->GoNextFromFirstPage());
            OutroButtonAnimation(me->finishLandingBtn.Get());
        });
    }

    // Step 2's and 3's confirm buttons; step 1's are wired each time the welcome screen is left.
    if (auto* b = confirmRelationStatusBtn.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->StartRoutine(me->OpenInterestPanel());
        });
    }
}

// The note over the own-code field of the pairing sheet while the service has given no code yet.
void LandingManager::ShowCodeOnItsWay(bool shown) {
    if (!codeOnItsWayText) {
        auto* field = myCodeInput.Get();
        if (!field) return;
        auto note = ui::Label(field->object(), "CodeOnItsWay", LxLocManager::text("OnBoarding/codeOnItsWay"))
                        .Stretch(Theme::space3, 0, Theme::space3, 0)
                        .FontSize(Theme::body.size)
                        .AutoSize(Theme::caption.size, Theme::body.size)
                        .Ellipsis()
                        .Center()
                        .Color(Theme::teal)
                        .Raycast(false);
        codeOnItsWayText = note;
    }
    if (auto* note = codeOnItsWayText.Get()) note->object().SetActive(shown);
}
