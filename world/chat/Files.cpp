// Stored files: each upload gets a folder of its own with a random name, the file keeps a safe
// form of its name (so the plain URL ends with the uploaded file's extension), and is served only
// with its access token or to a session that may read its channel.
#include <filesystem>
#include <fstream>

#include "world/Database.h"
#include "world/Tokens.h"
#include "world/World.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"

namespace world {

namespace {

// An upload's name until its row is committed; a leading dot keeps it from being a served name.
constexpr const char* kPartialName = ".partial";

// The last path component of `name` with every character outside letters, digits, '.', '-', '_',
// '~' and space replaced; no leading dots, at most 120 characters with the extension kept.
std::string SafeFileName(const std::string& name) {
    std::string base = name;
    // Cuts at either separator, so a Windows path is reduced as well: "C:\pics\.my photo?.png"
    // becomes ".my photo?.png" here and "my photo_.png" at the end.
    if (auto slash = base.find_last_of("/\\"); slash != std::string::npos) base = base.substr(slash + 1);
    std::string out;
    // The unsigned type matters: std::isalnum is undefined for negative values, which bytes above
    // 127 would be in a signed char. Replacement works per byte, so one multi-byte character can
    // turn into several underscores.
    for (unsigned char c : base) {
        bool ok = std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~' || c == ' ';
        out.push_back(ok ? static_cast<char>(c) : '_');
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // An ending counts as an extension only up to 16 characters with its dot. A 130-character name
    // ending in ".jpeg" keeps its first 115 characters plus those 5, making 120; with a longer
    // ending the name is simply cut at 120.
    if (out.size() > 120) {
        auto dot = out.find_last_of('.');
        std::string ext = dot != std::string::npos && out.size() - dot <= 16 ? out.substr(dot) : "";
        out = out.substr(0, 120 - ext.size()) + ext;
    }
    // A name such as "..." has nothing left after the trimming, and the path and URL still need a
    // component.
    return out.empty() ? "file" : out;
}

// Decides by the extension alone, ignoring case, and does not look at the content: "a.JPG" gives
// image/jpeg, while an unknown or absent extension gives the generic binary type.
std::string ContentTypeOf(const std::string& name) {
    auto dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, const char*> types[] = {
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},     {"png", "image/png"},
        {"gif", "image/gif"},  {"webp", "image/webp"},     {"bmp", "image/bmp"},
        {"wav", "audio/wav"},  {"mp3", "audio/mpeg"},      {"ogg", "audio/ogg"},
        {"mp4", "video/mp4"},  {"mov", "video/quicktime"}, {"pdf", "application/pdf"}};
    for (auto& [e, t] : types) {
        if (ext == e) return t;
    }
    return "application/octet-stream";
}

std::string UrlPathEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            // A space (0x20) becomes "%20": the high half 2 and the low half 0 each index the
            // digit table. It is the one character SafeFileName lets through that needs escaping.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Leaves the bytes under the partial name although path and both URLs already use the final one.
// The caller owns the result and must either record and publish it or discard it. Throws when the
// folder or the file cannot be written.
ChatService::StoredFile ChatService::WriteFile(const std::string& name, const std::string& content) {
    StoredFile stored;
    stored.name = SafeFileName(name);
    // The folder name has to stay lowercase hex, since the download route matches only [0-9a-f]+
    // there.
    stored.dir = RandomHex(12);
    stored.token = RandomHex(16);
    auto folder = std::filesystem::path(world_->FilesDir()) / "chat" / stored.dir;
    std::filesystem::create_directories(folder);
    stored.path = (folder / stored.name).string();
    {
        std::ofstream out(folder / kPartialName, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Buffered bytes may reach the disk only now, so a full disk would go unnoticed if the
        // stream were tested before the flush.
        out.flush();
        if (!out) {
            DiscardFile(stored);
            throw std::runtime_error("cannot store an uploaded file");
        }
    }
    stored.plainUrl = BaseUrl() + "/chat/v1/files/" + stored.dir + "/" + UrlPathEscape(stored.name);
    stored.url = stored.plainUrl + "?auth=" + stored.token;
    return stored;
}

// A row with an empty channelUrl belongs to no channel, and ServeFile then accepts any known
// session for it.
void ChatService::RecordFile(const StoredFile& file, const std::string& channelUrl) {
    db_->Execute("INSERT INTO chat_files (dir, name, token, channel_url, path) VALUES (?, ?, ?, ?, ?)",
                 {file.dir, file.name, file.token, channelUrl, file.path});
}

// Both names lie in the same folder, so this is a plain rename and no copy. Until it has run,
// ServeFile finds the row but cannot open the path and answers 404. Throws if the rename fails.
void ChatService::PublishFile(const StoredFile& file) {
    auto path = std::filesystem::path(file.path);
    std::filesystem::rename(path.parent_path() / kPartialName, path);
}

void ChatService::DiscardFile(const StoredFile& file) {
    // Failures go into ec and are dropped: this runs while another error is being handled, and a
    // second exception would hide the first. A folder that is already gone is no error.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(world_->FilesDir()) / "chat" / file.dir, ec);
}

// After a crash: a file whose row was committed gets its name; a folder without a row goes.
void ChatService::SweepFiles() {
    // Relies on no upload being under way, because a folder whose row is not yet committed looks
    // just like an orphan; Open calls it before the polls start.
    auto root = std::filesystem::path(world_->FilesDir()) / "chat";
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return;
    for (auto& r : db_->Query("SELECT path FROM chat_files")) {
        auto path = std::filesystem::path(r.Text(0));
        auto partial = path.parent_path() / kPartialName;
        if (std::filesystem::exists(partial, ec)) {
            // If both names exist the finished file wins and the leftover is dropped, so a
            // published file is not overwritten.
            if (std::filesystem::exists(path, ec)) {
                std::filesystem::remove(partial, ec);
            } else {
                std::filesystem::rename(partial, path, ec);
            }
        }
    }
    // Collected first and deleted after the loop, since removing entries during a directory
    // iteration leaves it unspecified what the iterator still reports.
    std::vector<std::filesystem::path> orphans;
    for (auto& entry : std::filesystem::directory_iterator(root, ec)) {
        auto dir = entry.path().filename().string();
        if (!db_->QueryOne("SELECT 1 FROM chat_files WHERE dir = ?", {dir})) orphans.push_back(entry.path());
    }
    for (auto& p : orphans) std::filesystem::remove_all(p, ec);
}

void ChatService::ServeFile(const httplib::Request& req, httplib::Response& res) {
    std::string dir = req.matches[1];
    std::string name = req.matches[2];  // already decoded by the server
    // Folder and name must both match a row, and the path opened below comes from that row, not
    // from the request.
    auto row = db_->QueryOne("SELECT token, channel_url, path FROM chat_files WHERE dir = ? AND name = ?",
                             {dir, name});
    if (!row) {
        SendChatError(res, chat_errors::NotFound("no such file"));
        return;
    }
    bool allowed = req.has_param("auth") && ConstantTimeEquals(req.get_param_value("auth"), row->Text(0));
    // The second way in, for a request without a matching token: a known session key, whose user
    // must be a member if the file belongs to a channel. An unknown key falls through to the same
    // 401 as no key.
    if (!allowed && req.has_header("Session-Key")) {
        auto session = db_->QueryOne("SELECT user_id FROM chat_sessions WHERE token = ?",
                                     {req.get_header_value("Session-Key")});
        allowed = session && (row->Text(1).empty() || IsMember(row->Text(1), session->Text(0)));
    }
    if (!allowed) {
        SendChatError(res, chat_errors::Unauthorized("this file needs its access token"));
        return;
    }
    std::ifstream in(row->Text(2), std::ios::binary);
    if (!in) {
        SendChatError(res, chat_errors::NotFound("the file is gone"));
        return;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.status = 200;
    res.set_content(std::move(content), ContentTypeOf(name).c_str());
}

}  // namespace world
