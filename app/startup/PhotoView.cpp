// The cropper's screen: the picture with its square selection and the cropper's three answers.
#include <algorithm>
#include <tuple>

#include "app/core/LxLocManager.h"
#include "app/kit/Buttons.h"
#include "app/kit/Text.h"
#include "app/startup/LandingManager.h"
#include "engine/device/Device.h"

namespace {

constexpr int kOnTop = 151;  // above the questionnaire screens and their photo chooser
// Side of the square that holds the picture, and the selection's size until a crop opens.
constexpr float kCropArea = 960;
constexpr float kSelectionLine = 6;
constexpr float kShadeAlpha = 0.6f;

// A button the cropper's own screen answers with.
void AnswerCropWith(ui::ButtonBuilder b, engine::device::CropAnswer answer) {
    // The answer is captured by value because the click comes long after this function has
    // returned.
    b.OnClick([answer] { engine::device::Device::FinishCrop(answer); });
}

}  // namespace

// Builds the cropper once and leaves it hidden. The children's names and the zero-sized shades are
// set up here, while the fitting to a real picture happens when a crop opens.
void LandingManager::BuildCropperScreen(engine::SceneObject& parent) {
    using kit::Text;
    const float width = engine::Screen::width - 2 * Theme::pageMargin;
    auto cropper = ui::Panel(parent, "PhotoCropper").Stretch().Color(Theme::ink).Canvas(kOnTop);
    Text(cropper, "Title", LxLocManager::text("Photo/cropTitle"), Theme::heading, Theme::white, 1)
        .Anchor(0.5f, 1)
        .At(0, -(Theme::topSafeArea + Theme::space4 + Theme::LineHeight(Theme::heading) / 2));
    // Picture, selection and shades share the centre y 160. With a side of 960 the area runs from
    // y -320 to 640, which leaves the hint at -440 clear below it.
    ui::Image(cropper, "Picture").Size(kCropArea, kCropArea).At(0, 160).PreserveAspect().Raycast(false);
    // The selection: four white edges, the picture outside it shaded (sized when a crop opens).
    auto selection = ui::Panel(cropper, "Selection").Size(kCropArea, kCropArea).At(0, 160);
    // Each edge is pinned by its anchors to one side of the selection, so the frame follows when
    // the selection is resized, without touching the edges.
    for (auto [name, min, max] : {std::tuple{"Left", engine::Vec2{0, 0}, engine::Vec2{0, 1}},
                                  std::tuple{"Right", engine::Vec2{1, 0}, engine::Vec2{1, 1}},
                                  std::tuple{"Top", engine::Vec2{0, 1}, engine::Vec2{1, 1}},
                                  std::tuple{"Bottom", engine::Vec2{0, 0}, engine::Vec2{1, 0}}}) {
        // Equal x anchors mean an upright edge: "Left" has 0 and 0, so it is 6 wide and its height
        // comes from the anchors. The size 0 along the stretched axis means no extra length, not
        // an invisible line.
        const bool vertical = min.x == max.x;
        ui::Image(selection, name, Theme::white)
            .Anchors(min, max)
            .Size(vertical ? kSelectionLine : 0, vertical ? 0 : kSelectionLine)
            .At(0, 0)
            .Raycast(false);
    }
    for (const char* name : {"ShadeLeft", "ShadeRight", "ShadeTop", "ShadeBottom"}) {
        ui::Image(cropper, name, engine::Color{Theme::ink.r, Theme::ink.g, Theme::ink.b, kShadeAlpha})
            .Size(0, 0)
            .At(0, 160)
            .Raycast(false);
    }
    Text(cropper, "Hint", LxLocManager::text("Photo/cropHint"), Theme::caption, Theme::line, 2).At(0, -440);
    // The buttons are stacked upwards from here: Cancel lowest, then the row with Replace and Use.
    const float bottom = Theme::bottomSafeArea + Theme::space4;
    auto cancel = kit::LinkButton(cropper, "Cancel", LxLocManager::text("Photo/cancel"), Theme::white, width)
                      .Anchor(0.5f, 0)
                      .At(0, bottom + Theme::minTapTarget / 2);
    // Two halves and the gap fill the content width exactly. With a width of 1000 and a gap of 16,
    // each half is 492 and the centres lie at -254 and 254, so the row spans -500 to 500.
    const float half = (width - Theme::space2) / 2;
    // Clears the whole Cancel target plus a gap, then adds half the button height to reach the
    // row's centre.
    const float rowY = bottom + Theme::minTapTarget + Theme::space2 + Theme::primaryButtonHeight / 2;
    auto replace = kit::PillButton(cropper, "Replace", LxLocManager::text("Photo/replace"), Theme::tealDeep, half,
                                   Theme::primaryButtonHeight)
                       .Anchor(0.5f, 0)
                       .At(-(half + Theme::space2) / 2, rowY);
    auto use = kit::PillButton(cropper, "Use", LxLocManager::text("Photo/use"), Theme::teal, half,
                               Theme::primaryButtonHeight)
                   .Anchor(0.5f, 0)
                   .At((half + Theme::space2) / 2, rowY);
    AnswerCropWith(use, engine::device::CropAnswer::Accept());
    AnswerCropWith(replace, engine::device::CropAnswer::Replace());
    AnswerCropWith(cancel, engine::device::CropAnswer::Cancel());
    cropperView = &cropper.object();
    cropper.object().SetActive(false);
}
