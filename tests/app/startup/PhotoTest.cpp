// Profile photos: a camera or gallery pick cropped square and kept as a JPEG of quality 75; the
// cropper's replace and cancel; photo files read by their content; downloads kept as received.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/app/startup/IntroScene.h"
#include "app/core/GameData.h"
#include "engine/device/Device.h"
#include "engine/device/Script.h"
#include "engine/input/Input.h"
#include "engine/media/ImageCodec.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

namespace {

using engine::device::CropAnswer;
using engine::device::DeviceRequest;
using engine::device::Script;
using engine::media::Texture;

// A 400 x 300 picture: a red left half and a blue right half, a green pixel at (200, 150).
Texture Source() {
    // Colours are packed as red, green, blue, alpha from the highest byte down, so 0xFF0000FF is
    // opaque red and 0x0000FFFF opaque blue.
    Texture t(400, 300, 0xFF0000FF);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x) t.SetPixel(x, y, 0x0000FFFF);
    // The single odd pixel shows whether a picture was decoded exactly and whether a cut starts at
    // the right place; the tests below look for it by position.
    t.SetPixel(200, 150, 0x00FF00FF);
    return t;
}

std::vector<std::uint8_t> Png(const Texture& t) { return *engine::media::EncodePng(t).value; }

// Puts a real picture file on disk and leaves the scene with the photo chooser open, which is
// where each test starts. The pickers and the cropper are played by Script, so a test queues the
// answers and then taps a source button.
class Photos : public IntroScene {
  protected:
    void SetUp() override {
        IntroScene::SetUp();
        BuildScene();
        // Beside this test's own data folder: a name no other test process can share (a fixture's
        // address repeats across processes, so it made one test remove another's picture).
        picture = harness().dataFolder() + "-picked.png";
        const auto png = Png(Source());
        // The write reports a problem as text, so an empty result means the picture is on disk.
        ASSERT_TRUE(engine::AtomicFile::Write(picture, std::string(png.begin(), png.end())).empty());
        // From the welcome screen to step 1, whose photo button opens the chooser.
        Step();
        Tap(landing().finishLandingBtn);
        RunFor(2.5);
        OpenChooser();
    }
    void OpenChooser() {
        Tap(landing().selectProfilePicBtn);
        ASSERT_TRUE(ChooserOpen());
    }
    void TearDown() override {
        // The picture lies beside the data folder and not in it, so it is deleted here by its own
        // path. Removing a file that does not exist is no error, so this also holds when SetUp
        // stopped early.
        std::filesystem::remove(picture);
        IntroScene::TearDown();
    }
    // A fatal assertion in a helper ends only the helper: the test is marked as failed but carries
    // on with its next line.
    void Tap(const engine::Handle<engine::Button>& button) {
        ASSERT_TRUE(engine::Input::Tap(*button).received());
    }
    void TapSource(bool camera) {
        Tap(camera ? landing().selectImageFromCamera : landing().selectImageFromGallry);
    }
    // An empty path plays a picker that was closed without a choice.
    void Queue(bool camera, std::optional<std::string> path) {
        camera ? Script::QueueCameraCapture(path) : Script::QueueGalleryPick(path);
    }
    std::optional<std::vector<std::uint8_t>> Saved() {
        return engine::DataFolder::ReadBytes("/profilePic.jpeg");
    }
    bool ChooserOpen() { return landing().SelectImageUIGO->activeInHierarchy(); }
    // Picked files are read off the UI thread and nothing goes to the service on the way, so a
    // wait on virtual time can end before the reader does: this one waits in real time, stepping
    // short frames until `done` holds or ten seconds have passed.
    bool WaitReal(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is asked before the first sleep, so one that already holds returns without
        // running a frame.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The sleep gives the reader thread real time while the virtual clock hardly moves:
            // ten seconds hold at most 2000 turns of 5 ms, and 2000 steps of 0.001 add up to 2 on
            // the virtual clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step(0.001);
        }
        // Asked once more so that a condition met by the last frame still counts. Running out of
        // time only returns false, so the caller has to check the result or what it waited for.
        return done();
    }
    bool WaitForPhoto() {
        // The flag must be false before the pick starts. Left true by an earlier photo, it would
        // end the wait at once, before the new file is written.
        return WaitReal([] { return GameData::hasProfilePic; });
    }

    std::string picture;
};

TEST_F(Photos, ACameraOrGalleryPickIsKeptAsASquareJpegOfQuality75) {
    struct Case {
        bool camera;
        DeviceRequest::Kind kind;
        std::vector<std::string> asked;
    };
    for (const auto& c :
         {Case{true, DeviceRequest::Kind::Camera, {"-1", "jpeg", "rear"}},
          Case{false, DeviceRequest::Kind::Gallery, {"image", "Select Profile Photo", "image/*"}}}) {
        SCOPED_TRACE(c.camera ? "camera" : "gallery");
        // Both rows run in one scene, so what the first leaves behind is undone here: its file,
        // the flag that WaitForPhoto watches, the chooser that the accepted crop closed, and the
        // recorded requests that are counted below.
        engine::DataFolder::Delete("/profilePic.jpeg");
        GameData::hasProfilePic = false;
        if (!ChooserOpen()) OpenChooser();
        Script::ClearRequests();
        Queue(c.camera, picture);
        Script::QueueCrop(CropAnswer::Accept());
        TapSource(c.camera);
        ASSERT_TRUE(WaitForPhoto());
        auto asked = Script::RequestsOf(c.kind);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].args, c.asked);
        // The cropper is handed the whole picture, not one already cut to a square.
        EXPECT_EQ(Script::RequestsOf(DeviceRequest::Kind::Crop).at(0).args.at(0), "400x300");
        // The shorter side of 400 x 300 gives a square of 300, and centring it leaves (400 - 300)
        // / 2 = 50 on the left and 0 at the top, hence the Crop(50, 0, 300, 300) below.
        auto saved = Saved();
        ASSERT_TRUE(saved);
        EXPECT_EQ(engine::media::DetectImageFormat(*saved), engine::media::ImageFormat::Jpeg);
        // The largest centred square, encoded at quality 75.
        EXPECT_EQ(*saved, *engine::media::EncodeJpeg(*Source().Crop(50, 0, 300, 300), 75).value);
        EXPECT_FALSE(ChooserOpen());
        auto* shown = landing().profilePicImg.Get();
        ASSERT_TRUE(shown->hasSprite());
        // The photo on screen is the cropped square too: 300 wide, not the 400 of the picked file.
        EXPECT_EQ(shown->sprite->rect.width, 300);
        EXPECT_EQ(shown->sprite->pivot, (engine::Vec2{0, 0}));
        EXPECT_EQ(shown->object().GetComponent<engine::AlphaGroup>()->alpha, 1.f);
    }
}

// In the first row each pick uses up one crop answer: replace asks the camera again, cancel during
// a replace asks it a third time, and accept saves, which makes three requests for three picks. In
// the second row replace asks the gallery again and the empty pick ends it with nothing saved.
TEST_F(Photos, ReplaceReopensTheSameSourceUntilACropSucceedsOrThePickerIsCancelled) {
    struct Case {
        const char* what;
        bool camera;
        std::vector<CropAnswer> crops;
        std::vector<std::optional<std::string>> picks;  // empty entries: the picker cancelled
        bool saved;
    };
    const std::optional<std::string> none;
    for (const auto& c :
         {Case{"replace, cancel, accept",
               true,
               {CropAnswer::Replace(), CropAnswer::Cancel(), CropAnswer::Accept()},
               {picture, picture, picture},
               true},
          Case{"replace, then the gallery closed", false, {CropAnswer::Replace()}, {picture, none}, false}}) {
        SCOPED_TRACE(c.what);
        engine::DataFolder::Delete("/profilePic.jpeg");
        GameData::hasProfilePic = false;
        // An unfinished replace leaves this flag set, and it changes what a cancelled crop does,
        // so each row starts with it cleared.
        landing().doReplace = false;
        if (!ChooserOpen()) OpenChooser();
        Script::ClearRequests();
        for (const auto& p : c.picks) Queue(c.camera, p);
        for (const auto& a : c.crops) Script::QueueCrop(a);
        TapSource(c.camera);
        if (c.saved) {
            ASSERT_TRUE(WaitForPhoto());
        } else {
            const auto kind = c.camera ? DeviceRequest::Kind::Camera : DeviceRequest::Kind::Gallery;
            // Nothing signals that no photo was saved, so this waits for the last expected request
            // instead. The result is not checked here because the count below fails if the wait
            // ran out.
            WaitReal([&] { return Script::RequestsOf(kind).size() >= c.picks.size(); });
            // Leaves time for an unwanted extra request or a late save to show up before the
            // checks.
            RunFor(2);
        }
        EXPECT_EQ(
            Script::RequestsOf(c.camera ? DeviceRequest::Kind::Camera : DeviceRequest::Kind::Gallery).size(),
            c.picks.size())
            << "every answer sends the person back to the same source";
        // The other source must stay untouched, since a replace may not switch between camera and
        // gallery.
        EXPECT_TRUE(Script::RequestsOf(c.camera ? DeviceRequest::Kind::Gallery : DeviceRequest::Kind::Camera)
                        .empty());
        EXPECT_EQ(Saved().has_value(), c.saved);
        EXPECT_EQ(GameData::hasProfilePic, c.saved);
        EXPECT_EQ(ChooserOpen(), !c.saved);
        EXPECT_EQ(landing().doReplace, !c.saved) << "only a successful crop clears the replace";
    }
}

TEST_F(Photos, ACancelledCropLeavesTheShownPhotoAndItsFile) {
    Script::QueueGalleryPick(picture);
    // An explicit corner selection of 100 x 100 makes the first photo differ from the centred 300
    // square, so a second save with the default selection would change the file and be noticed.
    Script::QueueCrop(CropAnswer::Accept({engine::device::PixelRect{0, 0, 100, 100}}));
    TapSource(false);
    ASSERT_TRUE(WaitForPhoto());
    auto before = Saved();
    // Keeps the sprite itself, so the later comparison asks for the same object and not just an
    // equal picture.
    auto shown = landing().profilePicImg->sprite;
    OpenChooser();
    Script::QueueGalleryPick(picture);
    Script::QueueCrop(CropAnswer::Cancel());
    TapSource(false);
    // GameData::hasProfilePic is still true from the first photo and cannot mark the end of this
    // pick, so the log line does. Its text has to match the app's message letter for letter.
    WaitReal([this] { return log().Contains("Selecting image cancle!"); });
    EXPECT_TRUE(log().Contains("Selecting image cancle!"));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(landing().profilePicImg->sprite, shown);
    EXPECT_TRUE(ChooserOpen());
}

TEST_F(Photos, TheCroppersScreenShowsTheSquareSelectionAndAnswersTheCropper) {
    // With crops held and none queued, the script does not answer for the person: the cropper
    // stays open until its own button is tapped.
    Script::HoldCrops(true);
    Script::QueueGalleryPick(picture);
    TapSource(false);
    RunFor(0.5);
    auto* cropper = landing().cropperView.Get();
    ASSERT_TRUE(cropper->activeSelf());
    // 400 x 300 fitted into 960 x 960 is 960 x 720: the square selection is 720 on a side.
    EXPECT_EQ(cropper->Find("Selection")->Rect().sizeDelta, (engine::Vec2{720, 720}));
    ASSERT_TRUE(engine::Input::Tap(*cropper->Find("Use")).received());
    ASSERT_TRUE(WaitForPhoto());
    EXPECT_FALSE(cropper->activeSelf());
    EXPECT_FALSE(engine::device::Device::CropOpen());
}

TEST_F(Photos, PhotoFilesAreReadByTheirContentWhateverTheirName) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool reads;
    };
    const Texture source = Source();
    for (const auto& c : {Case{"a PNG", Png(source), true},
                          Case{"a JPEG", *engine::media::EncodeJpeg(source, 75).value, true},
                          Case{"no picture", {'n', 'o', 'p', 'e'}, false}}) {
        SCOPED_TRACE(c.what);
        // Every row goes to the same .jpeg name, replacing the one before, so the PNG row passes
        // only if the content decides the format.
        ASSERT_TRUE(engine::DataFolder::Write("/profilePic.jpeg", c.bytes));
        auto sprite = LandingManager::ReadPhotoFile(engine::DataFolder::Root() + "/profilePic.jpeg");
        ASSERT_EQ(sprite != nullptr, c.reads);
        if (!c.reads) continue;
        EXPECT_EQ(sprite->rect.width, 400);
        EXPECT_EQ(sprite->rect.height, 300);
        // Only the PNG row is checked to the pixel, because JPEG is lossy and may shift the colour
        // of a lone green dot.
        if (c.bytes == Png(source)) {
            EXPECT_EQ(sprite->texture->PixelAt(200, 150), 0x00FF00FFu) << "read exactly";
        }
    }
    EXPECT_FALSE(LandingManager::ReadPhotoFile(engine::DataFolder::Root() + "/partnerPic.jpeg")) << "no file";
}

TEST_F(Photos, ASpriteCoveringItsTextureGivesThatTextureBack) {
    auto texture = std::make_shared<const Texture>(Source());
    auto whole = LandingManager::Texture2Sprite(texture);
    // Comparing the pointers proves that no copy is made when the sprite covers the whole texture.
    EXPECT_EQ(LandingManager::textureFromSprite(*whole), texture);
    auto part = *whole;
    // The cut starts at (200, 100), so the green pixel at (200, 150) lands at (200 - 200, 150 -
    // 100) = (0, 50) in the new texture.
    part.rect = {200, 100, 100, 100};
    auto cut = LandingManager::textureFromSprite(part);
    EXPECT_NE(cut, texture);
    EXPECT_EQ(cut->Width(), 100);
    EXPECT_EQ(cut->PixelAt(0, 50), 0x00FF00FFu);
}

TEST_F(Photos, ADownloadIsKeptAsReceivedAndOnlyWhenItIsAPicture) {
    auto http = std::make_shared<engine::net::ScriptedHttpClient>();
    // The default client is shared beyond this test, so the previous one is kept and put back at
    // the end.
    auto previous = engine::net::HttpClient::SetDefault(http);
    const auto png = Png(Source());
    const std::string body(png.begin(), png.end());
    using engine::net::HttpResult;
    using engine::net::ResponseKind;
    http->Queue(engine::net::HttpMethod::Get, "/photo.png",
                HttpResult::Answer(200, body, ResponseKind::Bytes));
    // A successful status with a body that is no picture: the status alone must not be enough to
    // keep a download.
    http->Queue(engine::net::HttpMethod::Get, "/page",
                HttpResult::Answer(200, "<html>", ResponseKind::Bytes));
    http->Queue(engine::net::HttpMethod::Get, "/gone", HttpResult::Answer(404, "", ResponseKind::Bytes));
    const std::string path = engine::DataFolder::Root() + "/partnerPic.jpeg";
    struct Case {
        const char* url;
        bool kept;
    };
    // The failures come first because all rows share one path: after the good download the file
    // exists, and a later failure could no longer show that it wrote nothing.
    for (auto c : {Case{"http://photos/page", false}, Case{"http://photos/gone", false},
                   Case{"http://photos/photo.png", true}}) {
        SCOPED_TRACE(c.url);
        auto sprite = Await(landing().LoadSprite(c.url, path));
        EXPECT_EQ(sprite != nullptr, c.kept);
        EXPECT_EQ(engine::DataFolder::Exists("/partnerPic.jpeg"), c.kept)
            << "nothing is written for a failure";
    }
    EXPECT_EQ(*engine::DataFolder::ReadBytes("/partnerPic.jpeg"), png) << "the bytes as received";
    EXPECT_EQ(http->Requests().at(0).timeoutSeconds, 3);
    engine::net::HttpClient::SetDefault(previous);
}

}  // namespace
