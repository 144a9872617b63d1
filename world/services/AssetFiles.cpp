/*
 * Serves files from the content directory's "assets" folder, and answers a ping. Open sets that
 * folder and must run before a request arrives. A requested key passes IsKey before it becomes a
 * path; the file is then read whole into memory and sent with a type chosen by its extension.
 */
#include "world/services/AssetFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "world/World.h"

namespace world {

bool AssetFiles::IsKey(const std::string& key) {
    if (key.empty() || key.size() > 512) return false;
    // True at the start and after each slash, so "/a", "a//b" and "a/" are all refused for an
    // empty part.
    bool partStart = true;
    for (char c : key) {
        if (c == '/') {
            if (partStart) return false;  // empty part
            partStart = true;
            continue;
        }
        if (partStart && c == '.') return false;  // ".", ".." and hidden files
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == '_';
        if (!ok) return false;
        partStart = false;
    }
    return !partStart;
}

std::string AssetFiles::ContentType(const std::string& key) {
    // The match is case-sensitive: "a.PNG" is sent as application/octet-stream.
    auto ext = std::filesystem::path(key).extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".ttf" || ext == ".otf") return "font/" + ext.substr(1);
    if (ext == ".wav") return "audio/wav";
    return "application/octet-stream";
}

void AssetFiles::Open(World& world) {
    assetsDir_ = (std::filesystem::path(world.ContentDir()) / "assets").string();
    world.AllowRanges("/assets/");
}

void AssetFiles::Register(httplib::Server& server) {
    server.Get("/assets/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        std::string key = req.matches[1];
        // Must come before the join below, where a key starting with "/" would replace the assets
        // folder altogether.
        if (!IsKey(key)) return SendError(res, 400, "not an asset key: " + key);
        auto path = std::filesystem::path(assetsDir_) / key;
        // With an error code, a failed lookup gives false and so a 404, not an exception.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return SendError(res, 404, "no asset " + key);
        std::ifstream in(path, std::ios::binary);
        if (!in) return SendError(res, 404, "no asset " + key);
        std::stringstream bytes;
        bytes << in.rdbuf();
        res.set_content(bytes.str(), ContentType(key).c_str());
    });

    server.Get("/ping",
               [](const httplib::Request&, httplib::Response& res) { SendJson(res, R"({"pong":true})"); });
}

}  // namespace world
