#pragma once
// The simulated device behind Device and Script (internal to engine/device).
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Task.h"
#include "engine/device/Script.h"

namespace engine::device::detail {

struct DeviceState {
    std::mutex mutex;
    std::vector<DeviceRequest> requests;
    std::deque<std::optional<std::string>> cameraAnswers, galleryAnswers, documentAnswers;
    std::deque<CropAnswer> cropAnswers;
    // With holdCrops, a crop with no scripted answer stays open until it is answered.
    bool holdCrops = false;
    std::optional<TaskSource<CropResult>> openCrop;
    CropRequest openCropRequest;
    std::deque<ShareOutcome> shareAnswers;
    std::map<std::string, PermissionState> permissions;
    std::map<std::string, std::deque<PermissionState>> permissionAnswers;
    std::deque<std::string> reviewRequestErrors, reviewLaunchErrors;
    int nextTicket = 1;
    std::vector<int> openTickets;
    std::string clipboard;
    std::string language = "English";
    bool iconsSupported = true;
    std::optional<std::string> iconName;
    std::vector<std::string> savedToGallery;
    bool quitRequested = false;

    void Record(DeviceRequest::Kind kind, std::vector<std::string> args);
};

DeviceState& State();

// Threads the share sheet answers on; joined by Script::Reset and at exit.
void RunInBackground(std::function<void()> fn);
void JoinBackground();

// "android.permission.CAMERA" -> "camera"; other names lower-cased.
std::string PermissionKey(const std::string& name);

template <class T>
std::optional<T> Take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

}  // namespace engine::device::detail
