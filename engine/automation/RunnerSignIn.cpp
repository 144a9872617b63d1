// How the person answers the outside sign-in dialogs (engine::device::SignInScript).
#include <map>
#include <optional>

#include "engine/automation/Runner.h"
#include "engine/device/SignInScript.h"

namespace engine::automation {
namespace {

// "key=value" arguments from `first` on into `out`; the name of an unknown key, or empty.
std::string Options(const Command& c, size_t first, std::initializer_list<const char*> keys,
                    std::map<std::string, std::string>& out) {
    // Stores one argument at a time and stops at the first it refuses, handing back that whole
    // argument for the error text. The split is at the first '=', so "email=a=b" stores "a=b"
    // under "email", and a key given twice keeps its later value.
    for (size_t i = first; i < c.args.size(); ++i) {
        auto eq = c.args[i].find('=');
        std::string key = c.args[i].substr(0, eq);
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        // Without '=' the key is the whole argument, so a bare "given" would pass the key test;
        // the npos check refuses it and keeps eq + 1 below from wrapping to 0.
        if (eq == std::string::npos || !known) return c.args[i];
        out[key] = c.args[i].substr(eq + 1);
    }
    return {};
}

// A key left out gives nullopt, while "email=" gives an empty string, so the answer can tell a
// missing field from an empty one.
std::optional<std::string> Get(const std::map<std::string, std::string>& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace

CommandResult Runner::Apple(const Command& c) {
    using device::AppleAnswer;
    const char* usage =
        "usage: apple credential USER [given=NAME] [family=NAME] [nickname=NAME] [email=ADDRESS] | apple "
        "cancel | apple error CODE [TEXT]";
    if (c.args.empty()) return CommandResult::Error(usage);
    if (c.args[0] == "cancel" && c.args.size() == 1) {
        device::SignInScript::QueueApple(AppleAnswer::Cancel());
        return CommandResult::Ok("the next Apple sign-in is cancelled");
    }
    if (c.args[0] == "error" && c.args.size() >= 2) {
        // Unknown is both a code one may ask for and the mark of no match. "Failed" is found by
        // the loop; "Unknown" matches no candidate and passes the check below by its text; "Oops"
        // stays at Unknown too and is refused there.
        device::AppleErrorCode code = device::AppleErrorCode::Unknown;
        for (auto candidate : {device::AppleErrorCode::Canceled, device::AppleErrorCode::InvalidResponse,
                               device::AppleErrorCode::NotHandled, device::AppleErrorCode::Failed}) {
            if (c.args[1] == device::AppleErrorName(candidate)) code = candidate;
        }
        if (code == device::AppleErrorCode::Unknown && c.args[1] != "Unknown")
            return CommandResult::Error("unknown Apple error \"" + c.args[1] +
                                        "\" (Canceled, Failed, InvalidResponse, NotHandled, Unknown)");
        device::SignInScript::QueueApple(AppleAnswer::Error(code, c.Rest(2)));
        return CommandResult::Ok("the next Apple sign-in fails with " + c.args[1]);
    }
    // Also reached by "cancel" with extra words and by "error" without a code, which the tests
    // above let through to the usage text.
    if (c.args[0] != "credential" || c.args.size() < 2) return CommandResult::Error(usage);
    std::map<std::string, std::string> opts;
    if (auto bad = Options(c, 2, {"given", "family", "nickname", "email"}, opts); !bad.empty())
        return CommandResult::Error("unknown option \"" + bad + "\"; " + usage);
    device::AppleCredential credential{c.args[1], std::nullopt, Get(opts, "email")};
    // One name part is enough to make a full name, with the parts left out as nullopt; with none
    // given the credential carries no full name at all.
    if (opts.count("given") || opts.count("family") || opts.count("nickname"))
        credential.fullName = device::AppleFullName{Get(opts, "given"), Get(opts, "family"), Get(opts, "nickname")};
    device::SignInScript::QueueApple(AppleAnswer::Credential(std::move(credential)));
    return CommandResult::Ok("the next Apple sign-in is " + c.args[1]);
}

CommandResult Runner::Facebook(const Command& c) {
    using device::FacebookLoginAnswer;
    const char* usage =
        "usage: facebook login ID [first=NAME] [last=NAME] [email=ADDRESS] | facebook cancel | facebook error TEXT";
    if (c.args.size() == 1 && c.args[0] == "cancel") {
        device::SignInScript::QueueFacebook(FacebookLoginAnswer::Cancel());
        return CommandResult::Ok("the next Facebook login is cancelled");
    }
    if (c.args.size() >= 2 && c.args[0] == "error") {
        // The text starts at argument 1, as no code comes before it; in the Apple form it starts
        // at 2.
        device::SignInScript::QueueFacebook(FacebookLoginAnswer::Error(c.Rest(1)));
        return CommandResult::Ok("the next Facebook login fails");
    }
    if (c.args.size() < 2 || c.args[0] != "login") return CommandResult::Error(usage);
    std::map<std::string, std::string> opts;
    if (auto bad = Options(c, 2, {"first", "last", "email"}, opts); !bad.empty())
        return CommandResult::Error("unknown option \"" + bad + "\"; " + usage);
    device::SignInScript::QueueFacebook(FacebookLoginAnswer::LoggedIn(
        {c.args[1], Get(opts, "first"), Get(opts, "last"), Get(opts, "email")}));
    return CommandResult::Ok("the next Facebook login is " + c.args[1]);
}

}  // namespace engine::automation
