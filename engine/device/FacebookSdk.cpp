// The Facebook SDK against the sign-in stand-in: the login dialog's outcome comes from
// SignInScript; a logged-in person's token comes from the stand-in's "/login", and graph requests
// go to the stand-in with that token.
#include <nlohmann/json.hpp>

#include "engine/core/MainThread.h"
#include "engine/core/Task.h"
#include "engine/device/OutsideSignIn.h"
#include "engine/device/SignInScript.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceCall.h"
#include "engine/settings/Settings.h"

namespace engine::device {
namespace {

using Json = nlohmann::json;

// An empty accessToken means nobody is logged in. There is no mutex here, so all of this state
// belongs to the UI thread.
struct SdkState {
    bool initialized = false;
    std::string accessToken;
    FacebookSdk::HideHandler onHide;
};

SdkState& Sdk() {
    static SdkState state;
    return state;
}

// Does nothing until Init has stored a handler. The handler is copied before the call, so it stays
// alive even if it resets the SDK while running.
void Shown(bool shown) {
    if (auto hide = Sdk().onHide) hide(shown);
}

// The service's own words for a failed answer, else its status.
std::string ErrorText(const net::HttpResult& reply) {
    if (!!reply.IsNetworkFailure())
        return reply.error.empty() ? "no answer from the sign-in service" : reply.error;
    // With exceptions turned off, text that isn't JSON parses to a discarded value, which is not
    // an object. An HTML page sent with status 500 therefore ends as "the sign-in service answered
    // 500".
    auto body = Json::parse(reply.text, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object() &&
        body["error"].value("message", Json()).is_string()) {
        return body["error"]["message"].get<std::string>();
    }
    return "the sign-in service answered " + std::to_string(reply.status);
}

// The parameters are taken by value because the coroutine is still using them after the co_await,
// when the caller's own variables are gone.
Task<void> LoginTask(FacebookProfile profile, std::function<void(FacebookLoginResult)> onResult) {
    Json body = {{"id", profile.id}};
    // A profile part that isn't set is left out of the body rather than sent as null or empty
    // text.
    if (profile.firstName) body["first_name"] = *profile.firstName;
    if (profile.lastName) body["last_name"] = *profile.lastName;
    if (profile.email) body["email"] = *profile.email;
    auto reply =
        co_await net::SendToService(net::HttpClient::Default(), Settings::GetText("facebook.baseUrl"),
                                    net::ServiceJsonCall(net::HttpMethod::Post, "/login", body.dump()));
    FacebookLoginResult result;
    auto answer = Json::parse(reply.text, nullptr, false);
    // Both the status and a text token are required: a 200 whose body is {} counts as a failure
    // and reports "the sign-in service answered 200".
    if (reply.status == 200 && answer.is_object() && answer.value("access_token", Json()).is_string()) {
        result.accessToken = answer["access_token"].get<std::string>();
        // Stored before the callbacks run, so onResult can call IsLoggedIn or Api straight away. A
        // failed login leaves an earlier token as it was.
        Sdk().accessToken = result.accessToken;
    } else {
        result.error = ErrorText(reply);
    }
    // Ends the cover begun by Shown(false) in LogInWithReadPermissions, on success and failure
    // alike, before the app gets its result.
    Shown(true);
    onResult(std::move(result));
}

// Works with the token handed in, so a LogOut while the request is under way doesn't change what
// it sends.
Task<void> ApiTask(std::string query, std::string token, std::function<void(FacebookGraphResult)> onResult) {
    auto call = net::ServiceCall(net::HttpMethod::Get, std::move(query));
    call.headers.push_back({"Authorization", "Bearer " + token});
    auto reply = co_await net::SendToService(net::HttpClient::Default(),
                                             Settings::GetText("facebook.baseUrl"), std::move(call));
    FacebookGraphResult result;
    result.rawResult = reply.text;
    auto answer = Json::parse(reply.text, nullptr, false);
    if (reply.status == 200 && answer.is_object()) {
        for (auto& [key, value] : answer.items()) {
            // A string is stored without its JSON quotes, anything else as dump() spells it:
            // {"id":"12","age":30,"tags":["a"]} gives 12, 30 and ["a"].
            result.resultDictionary[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    } else {
        result.error = ErrorText(reply);
    }
    onResult(std::move(result));
}

}  // namespace

bool FacebookSdk::IsInitialized() { return Sdk().initialized; }

void FacebookSdk::Init(InitHandler onInit, HideHandler onHide) {
    auto& sdk = Sdk();
    // A repeated call keeps the first onHide, and its own onInit is never run.
    if (sdk.initialized) return;
    sdk.initialized = true;
    sdk.onHide = std::move(onHide);
    MainThread::Post([onInit = std::move(onInit)] {
        if (onInit) onInit();
    });
}

bool FacebookSdk::IsLoggedIn() { return !Sdk().accessToken.empty(); }

void FacebookSdk::LogOut() { Sdk().accessToken.clear(); }

void FacebookSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                           std::function<void(FacebookLoginResult)> onResult) {
    FacebookLoginAnswer answer = SignInScript::TakeFacebook(std::move(permissions));
    Shown(false);
    if (answer.kind == FacebookLoginAnswer::Kind::LoggedIn) {
        // Nobody awaits the task; the outcome reaches the app through onResult alone.
        [[maybe_unused]] auto login = LoginTask(std::move(answer.profile), std::move(onResult));
        return;
    }
    MainThread::Post([answer = std::move(answer), onResult = std::move(onResult)] {
        FacebookLoginResult result;
        // LoggedIn has already returned above, so whatever is not an Error here is reported as
        // cancelled.
        if (answer.kind == FacebookLoginAnswer::Kind::Error) {
            result.error = answer.error.empty() ? "unknown error" : answer.error;
        } else {
            result.cancelled = true;
        }
        Shown(true);
        if (onResult) onResult(std::move(result));
    });
}

void FacebookSdk::Api(std::string query, std::function<void(FacebookGraphResult)> onResult) {
    std::string token = Sdk().accessToken;
    if (token.empty()) {
        // Posted rather than called directly, so the caller never sees onResult run before Api
        // returns.
        MainThread::Post([onResult = std::move(onResult)] {
            FacebookGraphResult result;
            result.error = "no access token: log in first";
            if (onResult) onResult(std::move(result));
        });
        return;
    }
    [[maybe_unused]] auto request = ApiTask(std::move(query), std::move(token), std::move(onResult));
}

// Also forgets the handler and the initialized flag, so the next Init takes effect again.
void FacebookSdk::Reset() { Sdk() = {}; }

}  // namespace engine::device
