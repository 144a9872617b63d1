// Channel events by long-poll. Every event is stored for each member it is meant for, numbered in
// one increasing sequence; a client asks for the events after the last number it has seen, so
// nothing is lost between two polls, across a reconnect or across a restart of the service. A
// poll waits on a shared signal rather than a per-client queue, so a client that has gone away
// holds nothing up; a newer poll of the same session, a disconnect and Stop() end a waiting one.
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
    int64_t since = 0;
    int64_t wait = 0;
    try {
        since = req.has_param("since") ? std::stoll(req.get_param_value("since")) : CursorOf(session->userId);
        wait = req.has_param("wait") ? std::stoll(req.get_param_value("wait")) : 0;
    } catch (...) {
        SendChatError(res, chat_errors::InvalidParameter("since and wait are numbers"));
        return;
    }
    wait = std::clamp<int64_t>(wait, 0, kMaxWaitSeconds);
    {
        std::lock_guard lock(pollMutex_);
        if (stopping_) {
            SendChatError(res, {503, 500503, "ServiceUnavailable", "the service is stopping"});
            return;
        }
        // Each waiting poll holds one of the server's threads: past the limit a poll is turned
        // away (the client retries after a pause) so other calls always find a thread.
        if (wait > 0 && waiting_ >= kMaxWaitingPolls) {
            SendChatError(res, {503, 500504, "TooManyPolls", "too many waiting polls; try again shortly"});
            return;
        }
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait);

    uint64_t ticket;
    {
        std::lock_guard lock(pollMutex_);
        ticket = ++pollTicket_[session->token];
        ++activePolls_[session->token];
        ++waiting_;
    }
    std::vector<Row> rows;
    while (true) {
        uint64_t generation;
        {
            std::lock_guard lock(pollMutex_);
            generation = eventGeneration_;
        }
        rows = db_->Query(
            "SELECT seq, kind, channel_url, payload FROM chat_events WHERE user_id = ? AND seq > ? ORDER BY "
            "seq LIMIT 200",
            {session->userId, since});
        if (!rows.empty()) break;
        std::unique_lock lock(pollMutex_);
        bool woken = pollWake_.wait_until(lock, deadline, [&] {
            return stopping_ || eventGeneration_ != generation || pollTicket_[session->token] != ticket;
        });
        if (!woken || stopping_ || pollTicket_[session->token] != ticket) break;
    }
    {
        std::lock_guard lock(pollMutex_);
        --waiting_;
        // The ticket only matters while a poll of the session waits; the maps hold live polls only.
        if (--activePolls_[session->token] <= 0) {
            activePolls_.erase(session->token);
            pollTicket_.erase(session->token);
        }
    }
    db_->Execute("UPDATE chat_sessions SET last_active = ? WHERE token = ?", {NowMs(), session->token});

    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    int64_t cursor = since;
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
