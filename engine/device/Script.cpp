/*
 * Holds the simulated device's single shared state and the calls that script it: tests queue
 * answers or set standing values here, and later read back what the app requested. Both sides meet
 * in DeviceState, whose one mutex guards each access because share answers arrive on other
 * threads. The mutex is not recursive, so a function that locks it must not call another that
 * does. Background threads are kept in a separate list with its own lock, and Script::Reset joins
 * them before it clears the state.
 */
#include "engine/device/Script.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "engine/core/MainThread.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceState.h"
#include "engine/device/ShareTarget.h"
#include "engine/device/SignInScript.h"

namespace engine::device {
namespace detail {
namespace {

// Owns the threads started by RunInBackground. The destructor joins them because destroying a
// std::thread that is still joinable terminates the program.
struct Background {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~Background() { Join(); }
    void Join() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex);
            // The list is emptied under the lock but joined outside it, so a running thread that
            // calls RunInBackground doesn't deadlock. Join must not be called from one of these
            // threads, since a thread can't join itself.
            running.swap(threads);
        }
        for (auto& t : running) t.join();
    }
};

Background& Threads() {
    static Background background;
    return background;
}

}  // namespace

// Takes the mutex itself, so call it without holding the lock.
void DeviceState::Record(DeviceRequest::Kind kind, std::vector<std::string> args) {
    std::lock_guard lock(mutex);
    requests.push_back(DeviceRequest{kind, std::move(args)});
}

DeviceState& State() {
    static DeviceState state;
    return state;
}

void RunInBackground(std::function<void()> fn) {
    // Created on the calling thread, before the new one starts, so there is no gap in which the
    // work goes uncounted.
    auto work = std::make_shared<ExternalWork>();  // test loops wait for the answer
    auto& bg = Threads();
    std::lock_guard lock(bg.mutex);
    bg.threads.emplace_back([fn = std::move(fn), work]() mutable {
        fn();
        // Released only after fn returns, so whatever fn posts is already queued by then.
        work.reset();
    });
}

void JoinBackground() { Threads().Join(); }

// Lower-cases first and looks up second, so the table's keys must be written in lower case.
// "android.permission.READ_MEDIA_IMAGES" becomes "photos", while "Camera" isn't in the table and
// comes back as "camera".
std::string PermissionKey(const std::string& name) {
    static const std::map<std::string, std::string> platform = {
        {"android.permission.camera", kCamera},
        {"android.permission.record_audio", kMicrophone},
        {"android.permission.read_external_storage", kPhotos},
        {"android.permission.read_media_images", kPhotos},
        {"android.permission.post_notifications", kNotifications},
    };
    std::string key = name;
    // The unsigned char matters: std::tolower is undefined for a negative char, which bytes
    // outside ASCII can be.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = platform.find(key);
    return it == platform.end() ? key : it->second;
}

}  // namespace detail

using detail::State;

const char* KindName(DeviceRequest::Kind kind) {
    using K = DeviceRequest::Kind;
    switch (kind) {
        case K::Camera:
            return "camera";
        case K::Gallery:
            return "gallery";
        case K::Document:
            return "document";
        case K::Crop:
            return "crop";
        case K::Share:
            return "share";
        case K::ClipboardSet:
            return "clipboard";
        case K::PermissionRequest:
            return "permission";
        case K::ReviewRequest:
            return "review.request";
        case K::ReviewLaunch:
            return "review.launch";
        case K::OpenUrl:
            return "openUrl";
        case K::AppSettings:
            return "appSettings";
        case K::AlternateIcon:
            return "alternateIcon";
        case K::SaveToGallery:
            return "saveToGallery";
        case K::Quit:
            return "quit";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, which
    // lets compilers warn when a new Kind lacks a name.
    return "unknown";
}

void Script::Reset() {
    // Joined before the lock is taken: a share callback that needs the state mutex could otherwise
    // never finish, and a late one could write into the cleared state.
    detail::JoinBackground();
    ShareTarget::Reset();
    SignInScript::Reset();
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The mutex makes DeviceState unassignable, so fields are restored one by one. Values such as
    // "English" must match the defaults in DeviceState.h. nextTicket is not restarted, so ticket
    // numbers carry on across resets.
    s.requests.clear();
    s.cameraAnswers.clear();
    s.galleryAnswers.clear();
    s.documentAnswers.clear();
    s.cropAnswers.clear();
    s.holdCrops = false;
    s.openCrop.reset();
    s.shareAnswers.clear();
    s.permissions.clear();
    s.permissionAnswers.clear();
    s.reviewRequestErrors.clear();
    s.reviewLaunchErrors.clear();
    s.openTickets.clear();
    s.clipboard.clear();
    s.language = "English";
    s.iconsSupported = true;
    s.iconName.reset();
    s.savedToGallery.clear();
    s.quitRequested = false;
}

// A queued nullopt is an answer in itself, the person cancelling, and differs from an empty queue,
// where nothing was scripted. The gallery and document queues work the same way.
void Script::QueueCameraCapture(std::optional<std::string> path) {
    std::lock_guard lock(State().mutex);
    State().cameraAnswers.push_back(std::move(path));
}

void Script::QueueGalleryPick(std::optional<std::string> path) {
    std::lock_guard lock(State().mutex);
    State().galleryAnswers.push_back(std::move(path));
}

void Script::QueueDocumentPick(std::optional<std::string> path) {
    std::lock_guard lock(State().mutex);
    State().documentAnswers.push_back(std::move(path));
}

void Script::QueueCrop(CropAnswer answer) {
    // A crop already open takes the answer at once, and nothing is queued, so the same answer
    // can't also serve the next crop. This runs before the lock because FinishCrop deals with the
    // same state.
    if (Device::FinishCrop(answer)) return;
    std::lock_guard lock(State().mutex);
    State().cropAnswers.push_back(answer);
}

void Script::HoldCrops(bool hold) {
    std::lock_guard lock(State().mutex);
    State().holdCrops = hold;
}

void Script::QueueShareResult(ShareOutcome outcome) {
    std::lock_guard lock(State().mutex);
    State().shareAnswers.push_back(std::move(outcome));
}

// Sets the standing state, whereas QueuePermissionAnswer lines up answers per permission, oldest
// first. Both go through PermissionKey, so "camera" and "android.permission.CAMERA" share one
// entry.
void Script::SetPermission(const std::string& name, PermissionState state) {
    std::lock_guard lock(State().mutex);
    State().permissions[detail::PermissionKey(name)] = state;
}

void Script::QueuePermissionAnswer(const std::string& name, PermissionState answer) {
    std::lock_guard lock(State().mutex);
    State().permissionAnswers[detail::PermissionKey(name)].push_back(answer);
}

void Script::QueueReviewRequestError(std::string code) {
    std::lock_guard lock(State().mutex);
    State().reviewRequestErrors.push_back(std::move(code));
}

void Script::QueueReviewLaunchError(std::string code) {
    std::lock_guard lock(State().mutex);
    State().reviewLaunchErrors.push_back(std::move(code));
}

void Script::SetSystemLanguage(std::string language) {
    std::lock_guard lock(State().mutex);
    State().language = std::move(language);
}

void Script::SetAlternateIconsSupported(bool supported) {
    std::lock_guard lock(State().mutex);
    State().iconsSupported = supported;
}

std::vector<DeviceRequest> Script::Requests() {
    std::lock_guard lock(State().mutex);
    // The copy is made before the guard unlocks, so the caller can go through it while new
    // requests are recorded.
    return State().requests;
}

std::vector<DeviceRequest> Script::RequestsOf(DeviceRequest::Kind kind) {
    std::vector<DeviceRequest> out;
    // Requests() locks and copies, so the filtering needs no lock here; taking one around this
    // call would deadlock. Call order is kept.
    for (auto& r : Requests()) {
        if (r.kind == kind) out.push_back(r);
    }
    return out;
}

// Drops only the record of requests; queued answers and permissions stay, unlike with Reset.
void Script::ClearRequests() {
    std::lock_guard lock(State().mutex);
    State().requests.clear();
}

std::string Script::Clipboard() {
    std::lock_guard lock(State().mutex);
    return State().clipboard;
}

std::vector<std::string> Script::SavedToGallery() {
    std::lock_guard lock(State().mutex);
    return State().savedToGallery;
}

bool Script::QuitRequested() {
    std::lock_guard lock(State().mutex);
    return State().quitRequested;
}

}  // namespace engine::device
