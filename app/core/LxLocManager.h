#pragma once
// The app's own user-interface texts: a table of term keys ("DailyPoll/dpChat") with a text per
// app language, and the current language. A term missing in the current language reads in
// English; a term the table lacks reads as its key, with a warning logged once per term.
#include <map>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class LxLocManager : public engine::Behaviour {
  public:
    using Table = std::map<std::string, std::map<std::string, std::string>>;  // term -> language -> text

    static inline engine::Handle<LxLocManager> Instance;

    void Awake() override { Instance = this; }

    // The term's text in the current language, else in English, else the key itself.
    static std::string text(const std::string& key);

    static void SetLanguage(const std::string& language) { CurrentLanguage() = language; }
    static const std::string& Language() { return CurrentLanguage(); }
    static void SetTable(Table table) {
        TheTable() = std::move(table);
        Reported().clear();
    }
    // Reads a table file {"Section/term": {"English": "...", ...}, ...}. A file that cannot be read
    // or is not such an object leaves the table as it was and returns the reason.
    static std::string LoadTable(const std::string& path);
    static void SetTerm(const std::string& key, const std::string& language, const std::string& value) {
        TheTable()[key][language] = value;
    }

  private:
    static std::string& CurrentLanguage();
    static Table& TheTable();
    static std::set<std::string>& Reported();  // absent terms already logged
};
