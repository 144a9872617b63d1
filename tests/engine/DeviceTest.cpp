/*
 * Exercises the device layer with a script standing in for the person and the phone. A test queues
 * answers or sets states on Script, calls Device, and awaits the result; a request with no queued
 * answer behaves as if the person dismissed it. Script also logs the requests, so tests can check
 * what was asked as well as what came back. Content shared into the app goes the other way, from
 * ShareTarget to a subscriber.
 */
#include "engine/device/Device.h"

#include <mutex>
#include <thread>

#include "engine/device/Script.h"
#include "engine/device/ShareTarget.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::device;

namespace {

class DeviceTest : public testing_support::EngineTest {};

TEST_F(DeviceTest, TheShareSheetAnswersOnAnotherThread) {
    Script::QueueShareResult({ShareResult::Shared, "Messages"});
    std::mutex mutex;
    std::thread::id answeredOn;
    std::optional<ShareOutcome> handled;
    Device::Share({"Velmor", "please pair with me!", {}}, [&](ShareOutcome outcome) {
        // The callback runs on another thread, so it and the polling condition take the same lock.
        // Both values are written under it, so once handled is set, answeredOn is valid too.
        std::lock_guard lock(mutex);
        answeredOn = std::this_thread::get_id();
        handled = outcome;
    });
    ASSERT_TRUE(RunUntil([&] {
        std::lock_guard lock(mutex);
        return handled.has_value();
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_NE(answeredOn, std::this_thread::get_id());
        EXPECT_EQ(handled->result, ShareResult::Shared);
        EXPECT_EQ(handled->chosenApp, "Messages");
    }

    // Unscripted: the person closes the sheet.
    ShareOutcome second = Await(Device::ShareAsync({"Velmor", "code", {}}));
    EXPECT_EQ(second.result, ShareResult::NotShared);
    auto shares = Script::RequestsOf(DeviceRequest::Kind::Share);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].args, (std::vector<std::string>{"Velmor", "please pair with me!"}));
}

TEST_F(DeviceTest, PickersAnswerFromTheScriptAndAsACancellingPersonWithoutOne) {
    // One answer is queued and the first pick uses it up, so the identical second call finds none
    // and returns nullopt.
    Script::QueueGalleryPick("/photos/a.jpg");
    auto picked = Await(Device::PickFromGallery(MediaKind::Image, "Select Profile Photo", "image/*"));
    auto unscripted = Await(Device::PickFromGallery(MediaKind::Image, "Select Profile Photo", "image/*"));
    auto camera = Await(Device::TakePicture());
    EXPECT_EQ(picked, "/photos/a.jpg");
    EXPECT_EQ(unscripted, std::nullopt);
    EXPECT_EQ(camera, std::nullopt);
    auto gallery = Script::RequestsOf(DeviceRequest::Kind::Gallery);
    ASSERT_EQ(gallery.size(), 2u);
    EXPECT_EQ(gallery[0].args, (std::vector<std::string>{"image", "Select Profile Photo", "image/*"}));
}

TEST_F(DeviceTest, TheCropperKeepsTheFixedAspectAndReportsReplaceAndCancel) {
    // Equal minimum and maximum aspects force a square. The largest one in 400 x 300 has side 300
    // and is centred, so x = (400 - 300) / 2 = 50.
    CropRequest square{.sourceWidth = 400, .sourceHeight = 300, .minAspect = 1, .maxAspect = 1};
    // Answers are used in the order they were queued; the third crop finds none left and ends as
    // cancelled.
    Script::QueueCrop(CropAnswer::Accept());
    Script::QueueCrop(CropAnswer::Replace());
    CropResult accepted = Await(Device::Crop(square));
    CropResult replaced = Await(Device::Crop(square));
    CropResult cancelled = Await(Device::Crop(square));
    EXPECT_TRUE(accepted.success);
    EXPECT_EQ(accepted.rect, (PixelRect{50, 0, 300, 300}));
    EXPECT_TRUE(replaced.replace);
    EXPECT_FALSE(replaced.success);
    EXPECT_FALSE(cancelled.success);
    // Replace and cancel both report success as false, so callers must look at the replace flag to
    // tell them apart.
    EXPECT_FALSE(cancelled.replace);
}

TEST_F(DeviceTest, AHeldCropStaysOpenUntilThePersonAnswersIt) {
    CropRequest square{.sourceWidth = 300, .sourceHeight = 500, .minAspect = 1, .maxAspect = 1};
    // While crops are held, one without an answer stays open instead of being cancelled, which is
    // what lets the test inspect it and answer by hand.
    Script::HoldCrops(true);
    auto first = Device::Crop(square);
    RunFor(1);
    ASSERT_FALSE(first.IsDone()) << "no answer yet: the cropper is still on screen";
    ASSERT_TRUE(Device::CropOpen());
    EXPECT_EQ(Device::OpenCropRequest()->sourceHeight, 500);
    auto second = Device::Crop(square);
    EXPECT_FALSE(Await(first).success) << "a second cropper ends the first as cancelled";
    // The answer goes to the second crop, the only one still open. In 300 x 500 the centred square
    // starts at y = (500 - 300) / 2 = 100.
    EXPECT_TRUE(Device::FinishCrop(CropAnswer::Accept()));
    CropResult accepted = Await(second);
    EXPECT_EQ(accepted.rect, (PixelRect{0, 100, 300, 300}));
    EXPECT_FALSE(Device::CropOpen());
    EXPECT_FALSE(Device::FinishCrop(CropAnswer::Cancel())) << "nothing is open to answer";
    auto third = Device::Crop(square);
    Script::QueueCrop(CropAnswer::Replace());  // answers the open crop at once
    EXPECT_TRUE(Await(third).replace);
    Script::HoldCrops(false);
    EXPECT_FALSE(Await(Device::Crop(square)).success) << "released: an unanswered crop is cancelled";
}

TEST_F(DeviceTest, PermissionPromptsChangeTheStateOnlyWhenAnswered) {
    EXPECT_EQ(Device::GetPermission("android.permission.CAMERA"), PermissionState::ShouldAsk);
    EXPECT_EQ(Await(Device::RequestPermission(kCamera)), PermissionState::ShouldAsk);  // dismissed
    // The answer is queued under the constant and used by a request made with the Android name, so
    // both refer to the same permission.
    Script::QueuePermissionAnswer(kCamera, PermissionState::Granted);
    EXPECT_EQ(Await(Device::RequestPermission("android.permission.CAMERA")), PermissionState::Granted);
    EXPECT_TRUE(Device::IsGranted(kCamera));
    // A denied permission is settled without a prompt, so the queued grant has no effect and the
    // state stays Denied.
    Script::SetPermission(kMicrophone, PermissionState::Denied);
    Script::QueuePermissionAnswer(kMicrophone, PermissionState::Granted);  // no prompt: denied for good
    EXPECT_EQ(Await(Device::RequestPermission(kMicrophone)), PermissionState::Denied);
}

TEST_F(DeviceTest, TheReviewFlowNeedsATicketForEachLaunch) {
    auto first = Await(Device::RequestReviewTicket());
    ASSERT_TRUE(first.ticket);
    EXPECT_EQ(Await(Device::LaunchReview(*first.ticket)), "");
    // A launch uses up its ticket, so a second launch with the same one is refused.
    EXPECT_EQ(Await(Device::LaunchReview(*first.ticket)), "InvalidRequest");
    Script::QueueReviewRequestError("PlayStoreNotFound");
    auto failed = Await(Device::RequestReviewTicket());
    EXPECT_FALSE(failed.ticket);
    EXPECT_EQ(failed.error, "PlayStoreNotFound");
}

TEST_F(DeviceTest, ContentSharedIntoTheAppWaitsForASubscriberAndArrivesOnTheUiThread) {
    // The delivery comes before any subscription and has to be kept while the loop runs, then
    // handed to the first subscriber.
    ShareTarget::Deliver({"image/jpeg", {"/in/a.jpg", "/in/b.jpg"}, ""});
    std::vector<std::string> got;
    std::thread::id on;
    RunFor(0.1);
    // The handler runs on the test's own thread, so its captured locals need no lock. They are
    // captured by reference, so it must be unsubscribed before they go out of scope.
    int id = ShareTarget::Subscribe([&](const SharedContent& c) {
        on = std::this_thread::get_id();
        got = c.files;
    });
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<std::string>{"/in/a.jpg", "/in/b.jpg"}));
    EXPECT_EQ(on, std::this_thread::get_id());
    ShareTarget::Unsubscribe(id);
}

TEST_F(DeviceTest, SystemRequestsAreRecordedAndOnlyWebAddressesOpen) {
    Device::SetClipboard("ABC123");
    EXPECT_EQ(Script::Clipboard(), "ABC123");  // what the phone's clipboard holds
    EXPECT_TRUE(Device::OpenUrl("https://store.example/app"));
    EXPECT_FALSE(Device::OpenUrl("file:///etc/passwd"));
    Device::OpenAppSettings();
    EXPECT_TRUE(Device::SetAlternateIcon("Dark"));
    EXPECT_EQ(Device::AlternateIconName(), "Dark");
    Script::SetAlternateIconsSupported(false);
    EXPECT_FALSE(Device::SetAlternateIcon(std::nullopt));
    Device::Quit();
    EXPECT_TRUE(Device::QuitRequested());
    std::vector<std::string> kinds;
    for (auto& r : Script::Requests()) kinds.push_back(KindName(r.kind));
    // Refused requests are logged as well: the file address accounts for the second openUrl, and
    // the unsupported icon change for the second alternateIcon.
    EXPECT_EQ(kinds, (std::vector<std::string>{"clipboard", "openUrl", "openUrl", "appSettings",
                                               "alternateIcon", "alternateIcon", "quit"}));
}

}  // namespace
