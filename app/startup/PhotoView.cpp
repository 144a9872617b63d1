// The photo source chooser (a sheet over the page) and the cropper's screen: the picture with its
// square selection and the cropper's three answers.
#include <algorithm>

#include "app/core/LxLocManager.h"
#include "app/startup/IntroWidgets.h"
#include "app/startup/LandingManager.h"
#include "app/startup/Pictures.h"
#include "engine/device/Device.h"

namespace {

constexpr int kOnTop = 150;  // above the questionnaire screens
constexpr float kSheetHeight = 760;
constexpr float kCropArea = 960;
constexpr float kSelectionLine = 6;
constexpr engine::Color kDim{0, 0, 0, Theme::sheetDimAlpha};

// A button the cropper's own screen answers with.
void CropperButton(ui::ButtonBuilder b, engine::device::CropAnswer answer) {
    b.OnClick([answer] { engine::device::Device::FinishCrop(answer); });
}

}  // namespace

void LandingManager::BuildPhotoScreens(engine::SceneObject& parent) {
    using namespace IntroWidgets;
    const float width = engine::Screen::width - 2 * Theme::pageMargin;

    auto chooser = ui::Panel(parent, "SelectImageUIGO").Stretch().Color(kDim).Canvas(kOnTop);
    auto sheet = ui::Image(chooser, "Sheet", Theme::paper)
                     .Anchors({0, 0}, {1, 0})
                     .Pivot(0.5f, 0)
                     .Size(0, kSheetHeight)
                     .At(0, 0)
                     .Radii(Theme::sheetRadius, Theme::sheetRadius, 0, 0);
    float y = kSheetHeight - Theme::cardPadding - Theme::heading.lineHeight() / 2;
    Text(sheet, "Title", LxLocManager::text("Photo/chooseTitle"), Theme::heading, Theme::ink, 1)
        .Anchor(0.5f, 0)
        .At(0, y);
    y -= Theme::heading.lineHeight() / 2 + Theme::space3 + Theme::primaryButtonHeight / 2;
    auto gallery = PillButton(sheet, "selectImageFromGallry", LxLocManager::text("Photo/gallery"), width,
                              Theme::primaryButtonHeight, Theme::teal)
                       .Anchor(0.5f, 0)
                       .At(0, y);
    y -= Theme::primaryButtonHeight + Theme::space2;
    auto camera = PillButton(sheet, "selectImageFromCamera", LxLocManager::text("Photo/camera"), width,
                             Theme::primaryButtonHeight, Theme::tealDeep)
                      .Anchor(0.5f, 0)
                      .At(0, y);
    y -= Theme::primaryButtonHeight / 2 + Theme::space2 + Theme::minTapTarget / 2;
    auto close = TextButton(sheet, "closeSelectImageUI", LxLocManager::text("Photo/close"), Theme::inkSoft)
                     .Anchor(0.5f, 0)
                     .At(0, y);
    for (auto [button, icon] : {std::pair{&gallery, "gallery"}, std::pair{&camera, "camera"}}) {
        ui::Image(button->object(), "Icon")
            .Sprite(Pictures::Icon(icon, Theme::iconSize, Theme::white))
            .Size(Theme::iconSize, Theme::iconSize)
            .Anchor(0, 0.5f)
            .At(Theme::space4 + Theme::iconSize / 2, 0)
            .Raycast(false);
    }
    // The chooser's own buttons; the photo buttons of the questionnaire open it.
    engine::Handle<LandingManager> self(this);
    gallery.OnClick([self] {
        if (auto* me = self.Get()) me->PickImage(0, false);
    });
    camera.OnClick([self] {
        if (auto* me = self.Get()) me->PickImage(0, true);
    });
    close.OnClick([self] {
        if (auto* me = self.Get()) me->CloseSelectImageUI();
    });
    SelectImageUIGO = &chooser.object();
    selectImageFromGallry = &gallery.component();
    selectImageFromCamera = &camera.component();
    closeSelectImageUI = &close.component();
    chooser.object().SetActive(false);

    auto cropper = ui::Panel(parent, "PhotoCropper").Stretch().Color(Theme::ink).Canvas(kOnTop + 1);
    Text(cropper, "Title", LxLocManager::text("Photo/cropTitle"), Theme::heading, Theme::white, 1)
        .Anchor(0.5f, 1)
        .At(0, -(Theme::topSafeArea + Theme::space4 + Theme::heading.lineHeight() / 2));
    ui::Image(cropper, "Picture").Size(kCropArea, kCropArea).At(0, 160).PreserveAspect().Raycast(false);
    ui::Image(cropper, "Selection", engine::Color::Clear())
        .Size(kCropArea, kCropArea)
        .At(0, 160)
        .Border(kSelectionLine, Theme::white)
        .Raycast(false);
    Text(cropper, "Hint", LxLocManager::text("Photo/cropHint"), Theme::caption, Theme::line, 2).At(0, -440);
    const float bottom = Theme::bottomSafeArea + Theme::space4;
    auto cancel = TextButton(cropper, "Cancel", LxLocManager::text("Photo/cancel"), Theme::white)
                      .Anchor(0.5f, 0)
                      .At(0, bottom + Theme::minTapTarget / 2);
    const float half = (width - Theme::space2) / 2;
    const float rowY = bottom + Theme::minTapTarget + Theme::space2 + Theme::primaryButtonHeight / 2;
    auto replace = PillButton(cropper, "Replace", LxLocManager::text("Photo/replace"), half,
                              Theme::primaryButtonHeight, Theme::tealDeep)
                       .Anchor(0.5f, 0)
                       .At(-(half + Theme::space2) / 2, rowY);
    auto use = PillButton(cropper, "Use", LxLocManager::text("Photo/use"), half, Theme::primaryButtonHeight,
                          Theme::teal)
                   .Anchor(0.5f, 0)
                   .At((half + Theme::space2) / 2, rowY);
    CropperButton(use, engine::device::CropAnswer::Accept());
    CropperButton(replace, engine::device::CropAnswer::Replace());
    CropperButton(cancel, engine::device::CropAnswer::Cancel());
    cropperView = &cropper.object();
    cropper.object().SetActive(false);
}
