// What the person picks and answers when the app asks the device (engine::device::Script).
#include <filesystem>

#include "engine/automation/Runner.h"
#include "engine/device/Device.h"
#include "engine/device/Script.h"
#include "engine/services/AttributionClient.h"

namespace engine::automation {

// Queues the answer ahead of time, so this must come before the step that opens the picker. An
// empty path stands for cancelling. Since the word "cancel" is taken, a file of that name has to
// be given as "./cancel".
CommandResult Runner::Pick(const Command& c) {
    if (c.args.size() != 2) return CommandResult::Error("usage: pick gallery|camera|document FILE|cancel");
    const std::string& source = c.args[0];
    std::optional<std::string> path;
    if (c.args[1] != "cancel") {
        std::error_code ec;
        // Made absolute now, so the pick does not depend on the working directory at the time the
        // app asks. The file is also checked here, so a mistyped name fails on this line of the
        // script and not later inside the app. The error_code overloads report failure without
        // throwing.
        auto full = std::filesystem::absolute(c.args[1], ec);
        if (ec || !std::filesystem::is_regular_file(full, ec))
            return CommandResult::Error("no file at " + c.args[1]);
        path = full.string();
    }
    if (source == "gallery") {
        device::Script::QueueGalleryPick(path);
    } else if (source == "camera") {
        device::Script::QueueCameraCapture(path);
    } else if (source == "document") {
        device::Script::QueueDocumentPick(path);
    } else {
        // Reached before anything is queued, so an unknown picker leaves the device script as it
        // was.
        return CommandResult::Error("unknown picker \"" + source + "\" (gallery, camera or document)");
    }
    return CommandResult::Ok(path ? "the next " + source + " pick is " + *path
                                  : "the next " + source + " pick is cancelled");
}

// The leading word "result" is required, although it is the one form this command has. Both words
// are checked before the outcome is queued.
CommandResult Runner::Share(const Command& c) {
    if ((c.args.size() != 2 && c.args.size() != 3) || c.args[0] != "result") {
        return CommandResult::Error("usage: share result shared|notshared [APP]");
    }
    device::ShareOutcome outcome;
    if (c.args[1] == "shared") {
        outcome.result = device::ShareResult::Shared;
    } else if (c.args[1] == "notshared") {
        outcome.result = device::ShareResult::NotShared;
    } else {
        return CommandResult::Error("unknown share result \"" + c.args[1] + "\" (shared or notshared)");
    }
    // Without a third word chosenApp keeps its default value.
    if (c.args.size() == 3) outcome.chosenApp = c.args[2];
    device::Script::QueueShareResult(outcome);
    return CommandResult::Ok("the next share sheet ends " + c.args[1]);
}

CommandResult Runner::Crop(const Command& c) {
    const char* usage = "usage: crop accept [X Y W H]|cancel|replace|hold|release";
    if (c.args.empty()) return CommandResult::Error(usage);
    const std::string& what = c.args[0];
    // "hold" and "release" change a lasting setting and return here; the other words queue an
    // answer for a single crop.
    if ((what == "hold" || what == "release") && c.args.size() == 1) {
        device::Script::HoldCrops(what == "hold");
        return CommandResult::Ok(what == "hold" ? "crops stay open until answered"
                                                : "unanswered crops are cancelled");
    }
    // A plain "accept" leaves this at its default value, which stands for accepting without a
    // chosen selection.
    device::CropAnswer answer;
    if (what == "accept" && (c.args.size() == 1 || c.args.size() == 5)) {
        if (c.args.size() == 5) {
            int v[4];
            for (int i = 0; i < 4; ++i) {
                auto n = Command::Number(c.args[i + 1]);
                // X and Y may be 0 but W and H must be at least 1, and all four must be whole
                // numbers. "crop accept 0 0 100 0" fails at i = 3, because a selection without
                // height holds no pixels. The null test comes first, since the others read the
                // value.
                if (!n || *n != static_cast<int>(*n) || *n < 0 || (i >= 2 && *n < 1))
                    return CommandResult::Error(usage);
                v[i] = static_cast<int>(*n);
            }
            answer = device::CropAnswer::Accept(device::PixelRect{v[0], v[1], v[2], v[3]});
        }
    } else if (what == "cancel" && c.args.size() == 1) {
        answer = device::CropAnswer::Cancel();
    } else if (what == "replace" && c.args.size() == 1) {
        answer = device::CropAnswer::Replace();
    } else {
        return CommandResult::Error(usage);
    }
    // Read before queuing, because the answer may close the crop that is open now, and the message
    // has to say which crop it went to.
    bool open = device::Device::CropOpen();
    device::Script::QueueCrop(answer);
    return CommandResult::Ok((open ? "the open crop ends " : "the next crop ends ") + what);
}

// Only the answer word is checked here; NAME goes to the device script as typed. The answer is for
// the next prompt, so give it before the step that makes the app ask.
CommandResult Runner::Permission(const Command& c) {
    if (c.args.size() != 2) return CommandResult::Error("usage: permission NAME granted|denied");
    device::PermissionState answer;
    if (c.args[1] == "granted") {
        answer = device::PermissionState::Granted;
    } else if (c.args[1] == "denied") {
        answer = device::PermissionState::Denied;
    } else {
        return CommandResult::Error("unknown answer \"" + c.args[1] + "\" (granted or denied)");
    }
    device::Script::QueuePermissionAnswer(c.args[0], answer);
    return CommandResult::Ok("the next " + c.args[0] + " prompt is " + c.args[1]);
}

CommandResult Runner::Tracking(const Command& c) {
    // A wrong number of words gives an empty status, so the one test below covers a missing,
    // extra, unreadable, fractional or out-of-range value. "tracking 1.5" fails because it differs
    // from its whole part.
    auto status = c.args.size() == 1 ? Command::Number(c.args[0]) : std::nullopt;
    if (!status || *status != static_cast<int>(*status) || *status < -1 || *status > 3)
        return CommandResult::Error("usage: tracking -1|0|1|2|3");
    // Set at once and not queued, unlike the picker, share and permission answers.
    services::AttributionClient::SetTrackingStatus(static_cast<int>(*status));
    return CommandResult::Ok("the tracking status is " + c.args[0]);
}

}  // namespace engine::automation
