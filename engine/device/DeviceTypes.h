#pragma once
// Records of the device services: what the app asks the device for and what comes back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::device {

// Permission names the app asks about; platform spellings ("android.permission.CAMERA",
// "android.permission.RECORD_AUDIO", ...) are accepted too and mean the same.
inline constexpr const char* kCamera = "camera";
inline constexpr const char* kMicrophone = "microphone";
inline constexpr const char* kPhotos = "photos";
inline constexpr const char* kNotifications = "notifications";

enum class PermissionState {
    Granted,
    ShouldAsk,  // not granted yet; asking shows the system prompt
    Denied,     // refused for good: only the app's system settings page can change it
};

enum class MediaKind { Image, Video, ImageOrVideo };

struct CameraOptions {
    int maxSize = -1;  // -1: full size
    bool jpeg = true;  // saved as JPEG (else PNG)
    bool frontCamera = false;
};

// A rectangle of whole pixels in the source picture, origin at its top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct CropRequest {
    int sourceWidth = 0;
    int sourceHeight = 0;
    // Aspect ratio (width / height) the selection must keep; 0 leaves it free.
    float minAspect = 0;
    float maxAspect = 0;
    bool ovalSelection = false;
    bool autoZoom = true;
    uint32_t backgroundRgba = 0x00000000;
};

struct CropResult {
    bool success = false;  // a selection was confirmed: `rect` holds it
    bool replace = false;  // the person asked for another picture instead
    PixelRect rect;
};

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };

struct ShareOutcome {
    ShareResult result = ShareResult::Unknown;
    std::string chosenApp;
};

struct ShareFile {
    std::string name;  // "Image.png"
    std::string mimeType;
    std::vector<uint8_t> bytes;  // the content, or empty when `path` names a file
    std::string path;
};

struct ShareRequest {
    std::string subject;
    std::string text;
    std::vector<ShareFile> files;
};

// Content another app shared into this one.
struct SharedContent {
    std::string mimeType;
    std::vector<std::string> files;  // paths; empty for a text share
    std::string text;
};

struct ReviewTicket {
    int id = 0;
};

struct ReviewTicketResult {
    std::optional<ReviewTicket> ticket;
    std::string error;  // the store's error code name when there is no ticket
};

// One request the app made of the device, as tests and the automation channel read it.
struct DeviceRequest {
    enum class Kind {
        Camera,
        Gallery,
        Document,
        Crop,
        Share,
        ClipboardSet,
        PermissionRequest,
        ReviewRequest,
        ReviewLaunch,
        OpenUrl,
        AppSettings,
        AlternateIcon,
        SaveToGallery,
        Quit,
    };
    Kind kind;
    std::vector<std::string> args;  // the request's texts in call order (title, MIME type, URL...)
};

const char* KindName(DeviceRequest::Kind kind);

}  // namespace engine::device
