#pragma once
// What the person holding the phone picks and answers. Tests (and the automation channel) fill
// it in before the app asks; the device services take the answers in order. A request with no
// scripted answer is answered as a person who cancels (no path, crop cancelled, not shared,
// permission prompt dismissed). Every request is recorded.
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceTypes.h"

namespace engine::device {

struct CropAnswer {
    enum class Action { Accept, Cancel, Replace };
    Action action = Action::Accept;
    // The accepted selection; without one, the largest centred selection the request allows.
    std::optional<PixelRect> rect;

    static CropAnswer Accept(std::optional<PixelRect> r = std::nullopt) { return {Action::Accept, r}; }
    static CropAnswer Cancel() { return {Action::Cancel, std::nullopt}; }
    static CropAnswer Replace() { return {Action::Replace, std::nullopt}; }
};

class Script {
  public:
    // Back to a fresh device: empty queues, no requests, default states, background work joined,
    // no share-target subscribers.
    static void Reset();

    // Pickers: a path, or std::nullopt for a person who cancels.
    static void QueueCameraCapture(std::optional<std::string> path);
    static void QueueGalleryPick(std::optional<std::string> path);
    static void QueueDocumentPick(std::optional<std::string> path);
    // A crop answer; while a held crop is open it answers that one at once.
    static void QueueCrop(CropAnswer answer);
    // With `hold`, a crop with no answer queued stays open, its screen up, until the person
    // answers it (QueueCrop, or the cropper's screen through Device::FinishCrop). Default off:
    // such a crop is cancelled.
    static void HoldCrops(bool hold);
    static void QueueShareResult(ShareOutcome outcome);

    // The current state of a permission (default ShouldAsk), and how the person answers the
    // next prompt for it (default: dismisses it, the state stays).
    static void SetPermission(const std::string& name, PermissionState state);
    static void QueuePermissionAnswer(const std::string& name, PermissionState answer);

    // Store review: an error code name for the next ticket request or launch (default: success).
    static void QueueReviewRequestError(std::string code);
    static void QueueReviewLaunchError(std::string code);

    static void SetSystemLanguage(std::string language);     // default "English"
    static void SetAlternateIconsSupported(bool supported);  // default true

    // Every request so far, in order.
    static std::vector<DeviceRequest> Requests();
    static std::vector<DeviceRequest> RequestsOf(DeviceRequest::Kind kind);
    static void ClearRequests();

    // What the app left behind: clipboard text, files saved to the gallery (album/name).
    static std::string Clipboard();
    static std::vector<std::string> SavedToGallery();
    static bool QuitRequested();
};

}  // namespace engine::device
