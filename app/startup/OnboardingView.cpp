// The three questionnaire screens: name, photo and gender; how long together and the
// relationship status; interests. Each screen's element tree keeps the child indexes the
// onboarding animations address (child 1/1 of step 1 is its subtitle, and so on); each screen is
// a column laid out by its layout group, with the back button, the call to action and the
// overlays placed apart from it.
#include <array>

#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/ChoicePill.h"
#include "app/kit/InterestTile.h"
#include "app/kit/LabelledButton.h"
#include "app/kit/Pictures.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/startup/OnBoardAnimation.h"
#include "app/startup/OnboardingBackdrop.h"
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
// Where the finish label rests, from its holder's left edge: with its icon, and once an interest
// is picked (centred, the holder being twice as wide).
constexpr engine::Vec2 kFinishLabelAt{400, -120};
constexpr float kFinishWidth = 2 * 443;
// The row of the back button, below the top safe area; each step's column starts under it.
constexpr float kBackRowY = kScreenTop - Theme::topSafeArea - Theme::space1 - Theme::minTapTarget / 2;
constexpr float kColumnTop = Theme::topSafeArea + Theme::space1 + Theme::minTapTarget + Theme::space2;
// A step's header: a title of up to two lines over the "Step N of 3" line.
constexpr float kHeaderHeight =
    2 * Theme::LineHeight(Theme::title) + Theme::space1 + Theme::LineHeight(Theme::body);
// The status picker's row under its question.
constexpr float kPickerRowHeight = Theme::minTapTarget;

// Translucent white, the fill of the step cards.
constexpr engine::Color kCardFill{1, 1, 1, 116.f / 255.f};

// Takes `object` out of its parent's column: it keeps the place its builder gives it.
void Apart(engine::SceneObject& object) {
    auto* e = object.GetComponent<engine::LayoutElement>();
    (e ? *e : object.AddComponent<engine::LayoutElement>()).ignoreLayout = true;
}

// Places `object` at (x, y), apart from its parent's column.
void PlaceApart(engine::SceneObject& object, float x, float y) {
    object.Rect().anchoredPosition = {x, y};
    Apart(object);
}

// A step's screen: a column from under the back button down, centred.
engine::SceneObject& StepScreen(engine::SceneObject& root, const char* name) {
    // Clear, so the backdrop's cards show through, yet it takes the touches meant for what lies beneath.
    auto screen = ui::Panel(root, name)
                      .Stretch()
                      .Color(engine::Color::Clear())
                      .Alpha(1)
                      .Vertical(Theme::space6, {0, 0, kColumnTop, 0}, false, engine::TextAnchor::UpperCenter);
    screen.object().SetActive(false);
    return screen;
}

// A column panel `height` high between the step's edges.
ui::PanelBuilder Column(engine::SceneObject& parent, const char* name, float height, float spacing) {
    return ui::Panel(parent, name)
        .Size(kContentWidth, height)
        .Vertical(spacing, {}, false, engine::TextAnchor::UpperCenter);
}

// A back button in the top left corner, below the top safe area.
void BackButton(engine::SceneObject& screen, LandingManager& landing) {
    auto holder = ui::Panel(screen, "Back")
                      .Size(Theme::minTapTarget, Theme::minTapTarget)
                      .At(-kContentWidth / 2 + Theme::iconSize / 2, kBackRowY);
    Apart(holder);
    engine::Handle<LandingManager> self(&landing);
    kit::IconButton(holder, "BackButton", "back", Theme::tealDeep).Stretch().OnClick([self] {
        if (auto* me = self.Get()) me->BackScreen();
    });
}

// Title (ink) and the step line (the dark teal the light cards need) at the top of a step.
engine::SceneObject& Header(engine::SceneObject& parent, const std::string& title,
                            const std::string& subtitle) {
    auto header = Column(parent, "Header", kHeaderHeight, Theme::space1);
    // A one-line title sits on the step line; a second line grows upwards.
    kit::Text(header, "Title", title, Theme::title, Theme::ink, 2)
        .Width(kContentWidth)
        .Align(engine::TextAlign::Left, engine::TextVerticalAlign::Bottom);
    kit::Text(header, "Subtitle", subtitle, Theme::body, Theme::tealDeep)
        .Width(kContentWidth)
        .Align(engine::TextAlign::Left);
    return header;
}

// A hint under a step's answers, hidden until a confirm finds nothing set.
engine::Handle<engine::SceneObject> Hint(engine::SceneObject& parent, const char* name) {
    auto hint = kit::Text(parent, name, LxLocManager::text("OnBoarding/fillOptionsHint"), Theme::caption,
                          Theme::tealDeep, 2)
                    .Width(kContentWidth);
    hint.object().SetActive(false);
    return engine::Handle<engine::SceneObject>(&hint.object());
}

// A hint or failure line just above a step's call to action, apart from the column.
ui::LabelBuilder LineOverCta(engine::SceneObject& screen, const char* name, const std::string& text) {
    auto line = kit::Text(screen, name, text, Theme::caption, Theme::tealDeep, 2).Width(kContentWidth);
    PlaceApart(line, 0, kCtaY + Theme::primaryButtonHeight);
    line.object().SetActive(false);
    return line;
}

// Lays `object`'s children out as a centred column: `padding` inside, `spacing` between.
void ColumnOn(engine::SceneObject& object, float spacing, engine::RectOffset padding = {}) {
    auto& g = object.AddComponent<engine::VerticalLayoutGroup>();
    g.spacing = spacing;
    g.padding = padding;
    g.childAlignment = engine::TextAnchor::UpperCenter;
}

// A card of step 2: a holder (scaled in) whose "Body" (faded in) is a column starting with the
// question; returns the body.
engine::SceneObject& QuestionCard(engine::SceneObject& screen, const char* name, float height,
                                  const std::string& question) {
    auto holder = ui::Panel(screen, name).Size(kContentWidth, height).Alpha(1);
    auto body = ui::Image(holder, "Body", kCardFill)
                    .Stretch()
                    .Radius(Theme::cardRadius)
                    .Border(3, Theme::line)
                    .Alpha(1);
    ColumnOn(body, Theme::space3,
             {Theme::cardPadding, Theme::cardPadding, Theme::cardPadding, Theme::cardPadding});
    kit::Text(body, "Question", question, Theme::heading, Theme::tealDeep)
        .Width(kContentWidth - 2 * Theme::cardPadding)
        .Align(engine::TextAlign::Left);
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
        auto& screen = StepScreen(root, "CreateProfile");
        CreateProfileCanvasGroup = &screen;
        BackButton(screen, *this);  // 0
        Header(screen, LxLocManager::text("OnBoarding/profileTitle"),
               LxLocManager::text("OnBoarding/profileSubtitle"));         // 1
        auto photo = ui::Panel(screen, "Photo").Size(360, 360).Alpha(1);  // 2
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
        kit::Text(pick, "Label", LxLocManager::text("OnBoarding/addPhoto"), Theme::caption, Theme::tealDeep)
            .Width(300)
            .At(0, -48);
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
        ui::Image(small, "Icon")
            .Sprite(Pictures::Icon("edit", 56, Theme::TextOn(Theme::teal)))
            .Size(56, 56)
            .Raycast(false);
        selectProfilePicSmallBtn = small;

        // 3: the name card, the gender question and its three pills, the hint.
        const float nameCardHeight = 200;
        const float detailsHeight = nameCardHeight + Theme::LineHeight(Theme::heading) +
                                    Theme::secondaryButtonHeight + 2 * Theme::LineHeight(Theme::caption) +
                                    3 * Theme::space2;
        auto details = Column(screen, "Details", detailsHeight, Theme::space2).Alpha(1);
        auto card = ui::Image(details, "NameCard", kCardFill)
                        .Size(kContentWidth, nameCardHeight)
                        .Radius(Theme::cardRadius)
                        .Border(3, Theme::line);
        ui::Image(card, "Icon")
            .Sprite(Pictures::Icon("profile", Theme::iconSize, Theme::tealDeep))
            .Size(Theme::iconSize, Theme::iconSize)
            .At(-kContentWidth / 2 + Theme::cardPadding + Theme::iconSize / 2, 0)
            .Color(Theme::tealDeep)
            .Raycast(false);
        const float fieldWidth = kContentWidth - 220;
        kit::Text(card, "Caption", LxLocManager::text("OnBoarding/yourName"), Theme::caption, Theme::tealDeep)
            .Width(fieldWidth)
            .Align(engine::TextAlign::Left)
            .At(50, 50);
        auto name = ui::Input(card, "NameField")
                        .Size(fieldWidth, Theme::textFieldHeight - 24)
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
        if (auto* placeholder = name->placeholder.Get()) placeholder->color = Theme::mistText;
        myNameInputField = name;
        myNameInput = name->textComponent;

        kit::Text(details, "GenderTitle", LxLocManager::text("OnBoarding/genderTitle"), Theme::heading,
                  Theme::ink)
            .Width(kContentWidth)
            .Align(engine::TextAlign::Left);
        auto genders = ui::Panel(details, "Genders")
                           .Size(kContentWidth, Theme::secondaryButtonHeight)
                           .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleCenter);
        const std::array<std::pair<const char*, std::string>, 3> values{
            {{"Female", LxLocManager::text("OnBoarding/female")},
             {"Male", LxLocManager::text("OnBoarding/male")},
             {"Other", LxLocManager::text("OnBoarding/other")}}};
        allGenderButtonsText.clear();
        const float width = (kContentWidth - 2 * Theme::space2) / 3;
        for (const auto& [value, text] : values) {
            auto& pill = kit::ChoicePill::Build(genders, value, text, Theme::lime, Theme::tealDeep, width);
            allGenderButtonsText.emplace_back(pill.label());
            std::string chosen = value;
            pill.button()->onClick.AddListener([self, chosen] {
                if (auto* me = self.Get()) me->SelectGender(chosen);
            });
        }
        fillOptionsHint = Hint(details, "FillOptionsHint");
        // 4: the call to action in a holder that carries the press animation, at the bottom.
        auto confirm = kit::PressablePrimaryButton(screen, "Confirm", "ConfirmButton",
                                                   LxLocManager::text("OnBoarding/continue"), kContentWidth);
        PlaceApart(*confirm.object().parent(), 0, kCtaY);
        confirmCreateProfileBtn = confirm;
        confirm.Interactable(false);

        // 5: the photo source chooser, a sheet from the bottom with gallery, camera and close.
        auto chooser =
            ui::Panel(screen, "SelectImage").Stretch().Color(engine::Color{0, 0, 0, Theme::sheetDimAlpha});
        Apart(chooser);
        SelectImageUIGO = &chooser.object();
        auto sheet = ui::Image(chooser, "Sheet", Theme::paper)
                         .Size(1080, 760)
                         .At(0, -kScreenTop + 380)
                         .Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
        ColumnOn(sheet, Theme::space2, {0, 0, Theme::space6, 0});
        kit::Text(sheet, "Title", LxLocManager::text("OnBoarding/photoFrom"), Theme::heading, Theme::ink)
            .Width(kContentWidth);
        auto sourceButton = [&](const char* name, const std::string& text) {
            auto holder = ui::Panel(sheet, std::string(name) + "Holder")
                              .Size(kContentWidth, Theme::secondaryButtonHeight);
            AddPressAnimation(holder);
            auto b = kit::PillButton(holder, name, text, Theme::teal, kContentWidth).Stretch();
            return engine::Handle<engine::Button>(&b.component());
        };
        selectImageFromGallry = sourceButton("Gallery", LxLocManager::text("OnBoarding/fromGallery"));
        selectImageFromCamera = sourceButton("Camera", LxLocManager::text("OnBoarding/fromCamera"));
        closeSelectImageUI = kit::LinkButton(sheet, "Close", LxLocManager::text("OnBoarding/close"),
                                             Theme::tealDeep, kContentWidth);
        chooser.object().SetActive(false);
    }

    // Step 2: how long together and the relationship status.
    {
        auto& screen = StepScreen(root, "StageOfRelationship");
        StageOfRelationshipAndInterestCanvasGroup = &screen;
        BackButton(screen, *this);  // 0
        Header(screen, LxLocManager::text("OnBoarding/stageTitle"),
               LxLocManager::text("OnBoarding/stageSubtitle"));  // 1
        Apart(ui::Panel(screen, "Top").Size(0, 0));              // 2
        const float cardInner = kContentWidth - 2 * Theme::cardPadding;
        auto& howLongBody =
            QuestionCard(screen, "HowLong", 420, LxLocManager::text("OnBoarding/howLong"));  // 3
        auto slider = ui::Slider(howLongBody, "AgeSlider")
                          .Size(cardInner, 96)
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
        relationAgeText = kit::Text(howLongBody, "AgeText", LxLocManager::text("OnBoarding/lessThan"),
                                    Theme::body, Theme::ink)
                              .Width(cardInner);

        auto& statusBody =
            QuestionCard(screen, "Status", 320, LxLocManager::text("OnBoarding/statusTitle"));  // 4
        relationShipStatus = kit::Text(statusBody, "StatusText", LxLocManager::text("OnBoarding/status0"),
                                       {engine::Font::Bold, Theme::body.size}, Theme::ink)
                                 .Size(cardInner - 2 * Theme::minTapTarget, kPickerRowHeight);
        // The arrows flank the status text, in its row under the question.
        const float rowY =
            -(Theme::cardPadding + Theme::LineHeight(Theme::heading) + Theme::space3 + kPickerRowHeight / 2);
        auto arrow = [&](const char* name, float rotation, float side, int step) {
            auto b = kit::IconButton(statusBody, name, "chevronRight", Theme::tealDeep)
                         .Anchor(side, 1)
                         .At((side == 0 ? 1 : -1) * (Theme::cardPadding + Theme::minTapTarget / 2), rowY)
                         .OnClick([self, step] {
                             if (auto* me = self.Get()) me->MoveStatusPicker(step);
                         });
            Apart(b);
            if (auto* icon = b.object().Find("Icon")) icon->Rect().localRotation = rotation;
        };
        arrow("Previous", 180, 0, -1);
        arrow("Next", 0, 1, 1);

        auto confirm =
            kit::PressablePrimaryButton(screen, "Confirm", "ConfirmButton",
                                        LxLocManager::text("OnBoarding/continue"), kContentWidth);  // 5
        PlaceApart(*confirm.object().parent(), 0, kCtaY);
        confirmRelationStatusBtn = confirm;
        fillOptionsHint1 =
            LineOverCta(screen, "FillOptionsHint", LxLocManager::text("OnBoarding/fillOptionsHint"));
    }

    // Step 3: interests and the finish button.
    {
        auto& screen = StepScreen(root, "Interests");
        InterestPanelCanvasGroup = &screen;
        BackButton(screen, *this);                                                                   // 0
        auto header = ui::Panel(screen, "HeaderGroup").Size(kContentWidth, kHeaderHeight).Alpha(1);  // 1
        Header(header, LxLocManager::text("OnBoarding/interestTitle"),
               LxLocManager::text("OnBoarding/interestSubtitle"));
        // 2: the three progress dots, all done on the last step, in the back button's row.
        constexpr float dot = 24;
        auto dots = ui::Panel(screen, "Progress")
                        .Size(3 * dot + 2 * Theme::space2, dot)
                        .At(0, kBackRowY)
                        .Horizontal(Theme::space2, {}, false, engine::TextAnchor::MiddleCenter);
        Apart(dots);
        for (int i = 0; i < 3; ++i) {
            ui::Image(dots, "Dot" + std::to_string(i), OnBoardAnimation::progressDot)
                .Size(dot, dot)
                .Radius(dot / 2)
                .Raycast(false);
        }
        // Empty slots keep the question and the tiles at the indexes the animations use.
        for (int i = 3; i < 8; ++i)
            Apart(ui::Panel(screen, "Slot" + std::to_string(i)).Size(0, 0));  // 3 to 7
        kit::Text(screen, "Question", LxLocManager::text("OnBoarding/interestQuestion"), Theme::heading,
                  Theme::ink, 2)  // 8
            .Width(kContentWidth)
            .Align(engine::TextAlign::Left);
        for (int i = 9; i < 28; ++i)
            Apart(ui::Panel(screen, "Slot" + std::to_string(i)).Size(0, 0));  // 9 to 27
        const float tileW = (kContentWidth - Theme::cardGap) / 2, tileH = 260;
        auto tiles =
            ui::Panel(screen, "Tiles").Size(kContentWidth, 3 * tileH + 2 * Theme::cardGap).Alpha(1);  // 28
        auto grid = ui::Panel(tiles, "InterestController")
                        .Stretch()
                        .Grid({tileW, tileH}, {Theme::cardGap, Theme::cardGap}, 2);
        interestController = &grid.object();
        // Interest i and the pack whose picture stands for it.
        const std::array<const char*, 6> packs{"communication", "goals",   "intimacy",
                                               "emotional",     "quality", "finances"};
        for (int i = 0; i < 6; ++i) {
            auto& tile = kit::InterestTile::Build(
                grid, "Interest" + std::to_string(i),
                LxLocManager::text("OnBoarding/interest" + std::to_string(i)),
                Pictures::Illustration(std::string("packs/") + packs[static_cast<size_t>(i)] + "Icon"),
                Theme::teal, tileW, tileH);
            tile.SetBodyAlpha(0.8f);
            tile.button()->onClick.AddListener([self, i] {
                if (auto* me = self.Get()) me->SelectInterest(i);
            });
        }

        // 29: the finish button, its label (the holder's third child) and the label's icon.
        auto& finish = kit::LabelledButton::Build(screen, "Finish", "FinishButton",
                                                  LxLocManager::text("OnBoarding/continue"), kFinishWidth,
                                                  kFinishLabelAt);
        PlaceApart(finish.object(), 0, kCtaY);
        finishUp = finish.button();
        finishUp->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->GoSubmitCreateName(1);
        });
        fillOptionsHint2 =
            LineOverCta(screen, "FillOptionsHint", LxLocManager::text("OnBoarding/fillOptionsHint"));  // 30
        createAccountFailedText =
            LineOverCta(screen, "CreateAccountFailed", LxLocManager::text("OnBoarding/createFailed"));  // 31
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
        codeOnItsWayText =
            kit::Text(field->object(), "CodeOnItsWay", LxLocManager::text("OnBoarding/codeOnItsWay"),
                      Theme::body, Theme::tealText)
                .Stretch(Theme::space3, 0, Theme::space3, 0);
    }
    if (auto* note = codeOnItsWayText.Get()) note->object().SetActive(shown);
}
