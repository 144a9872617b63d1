#pragma once
// The Facebook sign-in stand-in: the login dialog's server side and the graph's "/me".
// POST /facebook/login {"id", "first_name"?, "last_name"?, "email"?}  -> {"access_token"}
//   what the SDK's login dialog does once a person logged in: the profile is kept and a fresh,
//   unguessable access token names it.
// GET /facebook/me?fields=id,first_name,last_name,email  (Authorization: Bearer TOKEN)
//   -> the asked fields the profile holds; an unknown or missing token answers 401, an unknown
//   field 400, both as {"error": {"message", "type", "code"}}.
// Tokens live in memory until Reset (or the end of the process).
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "world/Service.h"

namespace world {

struct FacebookAccount {
    std::string id;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> email;
};

class FacebookGraph : public Service {
  public:
    std::string Name() const override { return "facebook"; }
    void Open(World&) override {}
    void Register(httplib::Server& server) override;
    void Reset() override;

    // Logs `account` in as the dialog would; returns its access token.
    std::string Login(FacebookAccount account);
    // Graph requests answered so far (the profile reads the app made).
    int profileReads() const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, FacebookAccount> tokens_;
    int profileReads_ = 0;
};

}  // namespace world
