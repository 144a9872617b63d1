/*
 * Plays the platform's part for device features: requests are recorded in a shared state, and
 * answers come from queues held there. Most asynchronous calls take a queued answer under the
 * state's mutex and return a task that completes later, falling back to a default when the queue
 * is empty. Crop can instead stay open until FinishCrop settles it, and Share reports from a
 * background thread. Settings such as the clipboard, icon and permissions are kept in the same
 * state and read back from it.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/device/DeviceState.h"

namespace engine::device {
namespace {

using detail::State;
using detail::Take;
using Kind = DeviceRequest::Kind;

// A task that completes in the next frame with `value`, as a platform callback would.
template <class T>
Task<T> AnswerLater(T value) {
    // The source's task is already waiting when the result is set, so its resumption is posted and
    // the caller receives an unfinished task. Dropping the source on return changes nothing,
    // because the first result stands.
    TaskSource<T> source;
    Task<T> task = source.GetTask();
    source.SetResult(std::move(value));
    return task;
}

// The largest centred selection whose aspect stays within the request's bounds.
PixelRect DefaultSelection(const CropRequest& r) {
    // At most one side shrinks, and a bound of zero or less counts as absent. For a 1000x500
    // source with maxAspect 1, the aspect is 2, so the width becomes 500 and x becomes 250. An
    // empty source is returned whole, which also avoids dividing by zero.
    PixelRect rect{0, 0, r.sourceWidth, r.sourceHeight};
    if (r.sourceWidth <= 0 || r.sourceHeight <= 0) return rect;
    float aspect = static_cast<float>(r.sourceWidth) / static_cast<float>(r.sourceHeight);
    if (r.maxAspect > 0 && aspect > r.maxAspect) {
        // An extreme ratio could round to zero, so at least one pixel is kept.
        rect.width = std::max(1, static_cast<int>(std::lround(r.sourceHeight * r.maxAspect)));
    } else if (r.minAspect > 0 && aspect < r.minAspect) {
        rect.height = std::max(1, static_cast<int>(std::lround(r.sourceWidth / r.minAspect)));
    }
    rect.x = (r.sourceWidth - rect.width) / 2;
    rect.y = (r.sourceHeight - rect.height) / 2;
    return rect;
}

// Turns an answer into what the caller of Crop sees. An accepted answer without a rectangle gets
// the default selection; no answer, or any other action, leaves the default result, the same value
// a displaced cropper ends with.
CropResult CropOutcome(const CropRequest& request, const std::optional<CropAnswer>& answer) {
    CropResult result;
    if (answer && answer->action == CropAnswer::Action::Accept) {
        result.success = true;
        result.rect = answer->rect.value_or(DefaultSelection(request));
    } else if (answer && answer->action == CropAnswer::Action::Replace) {
        result.replace = true;
    }
    return result;
}

// Shared by the camera, gallery and document pickers; the member pointer selects which queue
// supplies the answer.
Task<std::optional<std::string>> Pick(Kind kind,
                                      std::deque<std::optional<std::string>> detail::DeviceState::*queue,
                                      std::vector<std::string> args) {
    auto& s = State();
    s.Record(kind, std::move(args));
    std::optional<std::string> path;
    {
        std::lock_guard lock(s.mutex);
        // Two levels of optional: the outer one says whether an answer was queued, the inner one
        // whether it holds a path. With either empty, the caller gets no path.
        if (auto answer = Take(s.*queue)) path = *answer;
    }
    return AnswerLater(std::move(path));
}

}  // namespace

Task<std::optional<std::string>> Device::TakePicture(CameraOptions options) {
    return Pick(Kind::Camera, &detail::DeviceState::cameraAnswers,
                {std::to_string(options.maxSize), options.jpeg ? "jpeg" : "png",
                 options.frontCamera ? "front" : "rear"});
}

Task<std::optional<std::string>> Device::PickFromGallery(MediaKind kind, std::string title,
                                                         std::string mimeType) {
    const char* what = kind == MediaKind::Image   ? "image"
                       : kind == MediaKind::Video ? "video"
                                                  : "imageOrVideo";
    return Pick(Kind::Gallery, &detail::DeviceState::galleryAnswers,
                {what, std::move(title), std::move(mimeType)});
}

Task<std::optional<std::string>> Device::PickDocument(std::vector<std::string> types) {
    return Pick(Kind::Document, &detail::DeviceState::documentAnswers, std::move(types));
}

// A queued answer is used first. Without one, holdCrops leaves the cropper open for FinishCrop,
// and otherwise the request ends at once with the default result.
Task<CropResult> Device::Crop(CropRequest request) {
    auto& s = State();
    s.Record(Kind::Crop, {std::to_string(request.sourceWidth) + "x" + std::to_string(request.sourceHeight)});
    std::optional<CropAnswer> answer;
    std::optional<TaskSource<CropResult>> replaced;
    std::optional<Task<CropResult>> held;
    {
        std::lock_guard lock(s.mutex);
        answer = Take(s.cropAnswers);
        if (!answer && s.holdCrops) {
            // Moves any earlier open crop out, leaving the slot empty for the new source. The
            // earlier one is completed after the lock is released.
            replaced.swap(s.openCrop);
            s.openCrop.emplace();
            s.openCropRequest = request;
            // Taken under the lock, since FinishCrop may remove the source as soon as the lock is
            // free.
            held = s.openCrop->GetTask();
        }
    }
    // One cropper at a time: one still open ends as cancelled.
    if (replaced) replaced->SetResult(CropResult{});
    if (held) return std::move(*held);
    return AnswerLater(CropOutcome(request, answer));
}

bool Device::CropOpen() {
    std::lock_guard lock(State().mutex);
    return State().openCrop.has_value();
}

std::optional<CropRequest> Device::OpenCropRequest() {
    std::lock_guard lock(State().mutex);
    // The stored request outlives its crop, so openCrop decides whether it is current.
    if (!State().openCrop) return std::nullopt;
    return State().openCropRequest;
}

bool Device::FinishCrop(CropAnswer answer) {
    auto& s = State();
    std::optional<TaskSource<CropResult>> open;
    CropRequest request;
    {
        std::lock_guard lock(s.mutex);
        // Taking the source out under the lock lets one caller complete it; a second call finds
        // nothing open and returns false.
        open.swap(s.openCrop);
        request = s.openCropRequest;
    }
    if (!open) return false;
    open->SetResult(CropOutcome(request, answer));
    return true;
}

// onResult runs on a background thread, so it must not touch UI objects directly. With no queued
// answer the outcome is NotShared.
void Device::Share(ShareRequest request, std::function<void(ShareOutcome)> onResult) {
    std::vector<std::string> args{request.subject, request.text};
    for (const auto& f : request.files) args.push_back(f.name.empty() ? f.path : f.name);
    auto& s = State();
    s.Record(Kind::Share, std::move(args));
    ShareOutcome outcome{ShareResult::NotShared, ""};
    {
        std::lock_guard lock(s.mutex);
        if (auto answer = Take(s.shareAnswers)) outcome = *answer;
    }
    // The platform's share sheet reports from a thread of its own.
    detail::RunInBackground([onResult = std::move(onResult), outcome] {
        if (onResult) onResult(outcome);
    });
}

Task<ShareOutcome> Device::ShareAsync(ShareRequest request) {
    TaskSource<ShareOutcome> source;
    Task<ShareOutcome> task = source.GetTask();
    // The callback's copy keeps the source alive after this function returns. SetResult may be
    // called from the share thread, and the awaiting task still resumes on the UI thread.
    Share(std::move(request),
          [source](ShareOutcome outcome) mutable { source.SetResult(std::move(outcome)); });
    return task;
}

void Device::SetClipboard(std::string text) {
    auto& s = State();
    s.Record(Kind::ClipboardSet, {text});
    std::lock_guard lock(s.mutex);
    s.clipboard = std::move(text);
}

std::string Device::GetClipboard() {
    std::lock_guard lock(State().mutex);
    return State().clipboard;
}

PermissionState Device::GetPermission(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.permissions.find(detail::PermissionKey(name));
    // A permission with no stored state reads as ShouldAsk, and reading it stores nothing.
    return it == s.permissions.end() ? PermissionState::ShouldAsk : it->second;
}

Task<PermissionState> Device::RequestPermission(std::string name) {
    auto& s = State();
    std::string key = detail::PermissionKey(name);
    s.Record(Kind::PermissionRequest, {key});
    // Called before the lock below because GetPermission takes the same mutex. It also passes the
    // key through PermissionKey again, so mapping a key twice must give the same key.
    PermissionState state = GetPermission(key);
    // A settled permission is returned without using up a queued answer. If nothing is queued, the
    // state stays ShouldAsk and a later request can still settle it.
    if (state == PermissionState::ShouldAsk) {
        std::lock_guard lock(s.mutex);
        if (auto answer = Take(s.permissionAnswers[key])) {
            state = *answer;
            s.permissions[key] = state;
        }
    }
    return AnswerLater(state);
}

Task<ReviewTicketResult> Device::RequestReviewTicket() {
    auto& s = State();
    s.Record(Kind::ReviewRequest, {});
    ReviewTicketResult result;
    {
        std::lock_guard lock(s.mutex);
        // A queued error issues no ticket and leaves the ticket counter where it was.
        if (auto error = Take(s.reviewRequestErrors)) {
            result.error = *error;
        } else {
            result.ticket = ReviewTicket{s.nextTicket++};
            s.openTickets.push_back(result.ticket->id);
        }
    }
    return AnswerLater(result);
}

Task<std::string> Device::LaunchReview(ReviewTicket ticket) {
    auto& s = State();
    s.Record(Kind::ReviewLaunch, {std::to_string(ticket.id)});
    std::string error;
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find(s.openTickets.begin(), s.openTickets.end(), ticket.id);
        if (it == s.openTickets.end()) {
            error = "InvalidRequest";  // a ticket serves one launch
        } else {
            // The ticket is spent even when a queued launch error follows, so a retry needs a new
            // one. An unknown ticket leaves the queued errors untouched.
            s.openTickets.erase(it);
            if (auto e = Take(s.reviewLaunchErrors)) error = *e;
        }
    }
    return AnswerLater(error);
}

bool Device::OpenUrl(const std::string& url) {
    State().Record(Kind::OpenUrl, {url});
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

void Device::OpenAppSettings() { State().Record(Kind::AppSettings, {}); }

bool Device::SetAlternateIcon(std::optional<std::string> name) {
    auto& s = State();
    s.Record(Kind::AlternateIcon, {name.value_or("")});
    std::lock_guard lock(s.mutex);
    // An unsupported change is still recorded but leaves the current icon name alone.
    if (!s.iconsSupported) return false;
    // No name is stored as an empty optional, although the record shows it as an empty string.
    s.iconName = std::move(name);
    return true;
}

std::optional<std::string> Device::AlternateIconName() {
    std::lock_guard lock(State().mutex);
    return State().iconName;
}

bool Device::SupportsAlternateIcons() {
    std::lock_guard lock(State().mutex);
    return State().iconsSupported;
}

std::string Device::SystemLanguage() {
    std::lock_guard lock(State().mutex);
    return State().language;
}

bool Device::SaveToGallery(std::vector<uint8_t> bytes, std::string album, std::string fileName) {
    auto& s = State();
    // Only the byte count is recorded; the image data itself is not kept.
    s.Record(Kind::SaveToGallery, {album, fileName, std::to_string(bytes.size())});
    std::lock_guard lock(s.mutex);
    s.savedToGallery.push_back(album + "/" + fileName);
    return true;
}

// Sets a flag and returns, so the caller keeps running after this call.
void Device::Quit() {
    auto& s = State();
    s.Record(Kind::Quit, {});
    std::lock_guard lock(s.mutex);
    s.quitRequested = true;
}

bool Device::QuitRequested() { return Script::QuitRequested(); }

}  // namespace engine::device
