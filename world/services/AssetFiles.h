#pragma once
// The asset catalogue's files: GET /assets/<key> serves the file at that relative path of the
// content folder's "assets" folder, the files the app loads by key; the rest of the content
// (settings, catalogue, configuration) is never served. Keys are plain relative paths (letters,
// digits, ".", "-", "_" and "/" between non-empty parts that do not start with "."), so no key
// reaches outside the folder.
// Also the ping target: GET /ping answers at once.
#include <string>

#include "world/Service.h"

namespace world {

class AssetFiles : public Service {
  public:
    std::string Name() const override { return "assets"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override {}

    static bool IsKey(const std::string& key);
    static std::string ContentType(const std::string& key);

  private:
    std::string assetsDir_;
};

}  // namespace world
