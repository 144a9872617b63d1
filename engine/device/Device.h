#pragma once
// The device services the app calls: camera, pickers, cropper, share sheet, clipboard,
// permissions, store review, URLs, the app's settings page, alternate icons, system language and
// quitting. Here there is no phone: every request is recorded and answered from device::Script.
//
// Call on the UI thread. Tasks complete on the UI thread in a later frame, as a platform's
// callbacks would. The share sheet's callback is the exception: it arrives on another thread,
// like the platform's, and the caller posts its work to the UI thread (MainThread::Post).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/device/DeviceTypes.h"
#include "engine/device/Script.h"

namespace engine::device {

class Device {
  public:
    // A path to the saved picture, or none when the person cancelled.
    static Task<std::optional<std::string>> TakePicture(CameraOptions options = {});
    // One item from the gallery, with the picker's title and MIME type ("image/*").
    static Task<std::optional<std::string>> PickFromGallery(MediaKind kind, std::string title,
                                                            std::string mimeType);
    // One document of the given types ("application/pdf").
    static Task<std::optional<std::string>> PickDocument(std::vector<std::string> types);
    // The cropper on a picture of the request's size; the caller cuts `rect` out of its picture.
    static Task<CropResult> Crop(CropRequest request);
    // The cropper's own screen: whether a crop is open (waiting for the person), what it was
    // asked, and the person's choice there, which ends it. False when no crop is open.
    static bool CropOpen();
    static std::optional<CropRequest> OpenCropRequest();
    static bool FinishCrop(CropAnswer answer);

    // Opens the share sheet. `onResult` is called once, on another thread.
    static void Share(ShareRequest request, std::function<void(ShareOutcome)> onResult);
    // The same, resuming on the UI thread.
    static Task<ShareOutcome> ShareAsync(ShareRequest request);

    static void SetClipboard(std::string text);
    static std::string GetClipboard();

    static PermissionState GetPermission(const std::string& name);
    static bool IsGranted(const std::string& name) { return GetPermission(name) == PermissionState::Granted; }
    // Shows the system prompt when the state is ShouldAsk; completes with the state afterwards.
    static Task<PermissionState> RequestPermission(std::string name);

    // The store's review flow in its two steps: a ticket, then the dialog with it.
    static Task<ReviewTicketResult> RequestReviewTicket();
    // Completes with the store's error code name, or an empty text on success.
    static Task<std::string> LaunchReview(ReviewTicket ticket);

    // Opens an http, https or mailto address outside the app; false for any other scheme.
    static bool OpenUrl(const std::string& url);
    static void OpenAppSettings();

    // Switches the app icon; std::nullopt goes back to the primary icon. False when unsupported.
    static bool SetAlternateIcon(std::optional<std::string> name);
    static std::optional<std::string> AlternateIconName();
    static bool SupportsAlternateIcons();

    // The device language's English name ("English", "French"...).
    static std::string SystemLanguage();
    // The device's model ("ThinkPad X1 Carbon") and its operating system's name and version
    // ("Debian GNU/Linux 12 (bookworm)"): the settings' "device.model" and "device.systemName"
    // when set (tests fix them there), else the machine's own.
    static std::string ModelName();
    static std::string SystemName();

    // Saves a picture to the device gallery under `album`.
    static bool SaveToGallery(std::vector<uint8_t> bytes, std::string album, std::string fileName);

    // Asks the app to end; the live loop (Runtime::RunLive) should stop once this reads true.
    static void Quit();
    static bool QuitRequested();
};

}  // namespace engine::device
