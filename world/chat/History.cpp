// The two history queries.
//
// Previous messages: GET .../messages?limit=N[&before_id=ID | &before_ts=T][&inclusive=true]
//   [&reverse=true][&type=all|user|file]. The N latest messages older than the anchor (a message
//   id or a creation time; none: the newest message), the anchor itself only when inclusive.
//   Oldest first, newest first with reverse.
// By timestamp: GET .../messages/around?ts=T&prev=N&next=M[&inclusive=true][&reverse=true][&type=]
//   Up to N messages created before T and up to M created after it; with inclusive a message
//   created exactly at T comes too (on top of both counts). Oldest first, newest first with
//   reverse.
#include <algorithm>

#include "world/Database.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"

namespace world {

namespace {

constexpr int64_t kMaxPage = 200;

bool ParseInt(const httplib::Request& req, const char* key, int64_t fallback, int64_t& out) {
    if (!req.has_param(key)) {
        out = fallback;
        return true;
    }
    try {
        size_t used = 0;
        auto text = req.get_param_value(key);
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool Flag(const httplib::Request& req, const char* key) { return req.get_param_value(key) == "true"; }

// The extra condition for the message type filter; fixed SQL.
bool TypeFilter(const httplib::Request& req, std::string& sql) {
    auto type = req.has_param("type") ? req.get_param_value("type") : "all";
    if (type == "all") {
        sql.clear();
    } else if (type == "user") {
        sql = " AND m.kind = 'user'";
    } else if (type == "file") {
        sql = " AND m.kind = 'file'";
    } else {
        return false;
    }
    return true;
}

}  // namespace

void ChatService::PreviousMessages(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    int64_t limit = 0, beforeId = 0, beforeTs = 0;
    std::string typeSql;
    if (!ParseInt(req, "limit", 20, limit) || !ParseInt(req, "before_id", 0, beforeId) ||
        !ParseInt(req, "before_ts", 0, beforeTs) || !TypeFilter(req, typeSql) || limit < 0 ||
        limit > kMaxPage) {
        SendChatError(res,
                      chat_errors::InvalidParameter("limit 0.." + std::to_string(kMaxPage) +
                                                    ", before_id, before_ts as numbers, type all|user|file"));
        return;
    }
    bool inclusive = Flag(req, "inclusive");
    std::string where = "m.channel_url = ?" + typeSql;
    std::vector<Value> params{url};
    if (req.has_param("before_id")) {
        // Creation times rise with the id, so id order is time order: paging by id walks the
        // (channel, id) index from the anchor and costs the same wherever the anchor lies.
        where += inclusive ? " AND m.id <= ? ORDER BY m.id DESC" : " AND m.id < ? ORDER BY m.id DESC";
        params.emplace_back(beforeId);
    } else {
        if (req.has_param("before_ts")) {
            where += inclusive ? " AND m.created_at <= ?" : " AND m.created_at < ?";
            params.emplace_back(beforeTs);
        }
        where += " ORDER BY m.created_at DESC, m.id DESC";
    }
    where += " LIMIT ?";
    params.emplace_back(limit);
    auto page = QueryMessages(where, params);  // newest first
    if (!Flag(req, "reverse")) std::reverse(page.begin(), page.end());
    SendJson(res, nlohmann::ordered_json{{"messages", page}}.dump());
}

void ChatService::MessagesAround(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    int64_t ts = 0, prev = 0, next = 0;
    std::string typeSql;
    if (!req.has_param("ts") || !ParseInt(req, "ts", 0, ts) || !ParseInt(req, "prev", 0, prev) ||
        !ParseInt(req, "next", 0, next) || !TypeFilter(req, typeSql) || prev < 0 || next < 0 ||
        prev > kMaxPage || next > kMaxPage) {
        SendChatError(
            res, chat_errors::InvalidParameter("ts required; prev and next 0.." + std::to_string(kMaxPage)));
        return;
    }
    std::string base = "m.channel_url = ?" + typeSql;
    auto before = QueryMessages(base + " AND m.created_at < ? ORDER BY m.created_at DESC, m.id DESC LIMIT ?",
                                {url, ts, prev});
    std::reverse(before.begin(), before.end());
    std::vector<nlohmann::ordered_json> at;
    if (Flag(req, "inclusive")) at = QueryMessages(base + " AND m.created_at = ? ORDER BY m.id", {url, ts});
    auto after =
        QueryMessages(base + " AND m.created_at > ? ORDER BY m.created_at, m.id LIMIT ?", {url, ts, next});
    std::vector<nlohmann::ordered_json> all;
    for (auto* part : {&before, &at, &after}) {
        for (auto& m : *part) all.push_back(std::move(m));
    }
    if (Flag(req, "reverse")) std::reverse(all.begin(), all.end());
    SendJson(res, nlohmann::ordered_json{{"messages", all}}.dump());
}

}  // namespace world
