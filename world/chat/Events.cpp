// Channel events by long-poll. Every event is stored for each member it is meant for, numbered in
// one increasing sequence; a client asks for the events after the last number it has seen, so
// nothing is lost between two polls, across a reconnect or across a restart of the service. A
// poll waits on a shared signal rather than a per-client queue, so a client that has gone away
// holds nothing up; a newer poll of the same session, a disconnect and Stop() end a waiting one.
#include <algorithm>
#include <charconv>
#include <chrono>

#include "world/Database.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"

namespace world {

int64_t ChatService::CursorOf(const std::string& userId) {
    auto row = db_->QueryOne("SELECT MAX(seq) FROM chat_events WHERE user_id = ?", {userId});
    return row && !row->IsNull(0) ? row->Int(0) : 0;
}

void ChatService::PollEvents(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
    auto number = [&](const char* key, int64_t fallback) -> std::optional<int64_t> {
        if (!req.has_param(key)) return fallback;
        auto text = req.get_param_value(key);
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return n;
    };
    auto since = req.has_param("since") ? number("since", 0) : std::optional<int64_t>(CursorOf(session->userId));
    auto wait = number("wait", 0);
    if (!since || !wait) {
        SendChatError(res, chat_errors::InvalidParameter("since and wait are numbers"));
        return;
    }
    std::vector<Row> rows;
    auto outcome = polls_.Wait(session->token, std::chrono::seconds(std::clamp<int64_t>(*wait, 0, kMaxWaitSeconds)),
                               [&] {
                                   rows = db_->Query(
                                       "SELECT seq, kind, channel_url, payload FROM chat_events WHERE user_id = ? "
                                       "AND seq > ? ORDER BY seq LIMIT 200",
                                       {session->userId, *since});
                                   return !rows.empty();
                               });
    if (outcome == LongPolls::Outcome::Stopping) {
        SendChatError(res, {503, 500503, "ServiceUnavailable", "the service is stopping"});
        return;
    }
    // Past the limit a poll is turned away (the client retries after a pause).
    if (outcome == LongPolls::Outcome::Full) {
        SendChatError(res, {503, 500504, "TooManyPolls", "too many waiting polls; try again shortly"});
        return;
    }
    // The session was live all along the wait; its activity is noted as of now.
    NoteActivity(*session, NowMs());

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    int64_t cursor = *since;
    for (auto& r : rows) {
        cursor = r.Int(0);
        events.push_back({{"seq", r.Int(0)},
                          {"kind", r.Text(1)},
                          {"channelUrl", r.Text(2)},
                          {"message", nlohmann::ordered_json::parse(r.Text(3), nullptr, false)}});
    }
    SendJson(res, nlohmann::ordered_json{{"events", events}, {"cursor", cursor}}.dump());
}

}  // namespace world
