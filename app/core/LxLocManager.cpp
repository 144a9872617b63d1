#include "app/core/LxLocManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

std::string& LxLocManager::CurrentLanguage() {
    static std::string language = "English";
    return language;
}

std::set<std::string>& LxLocManager::Reported() {
    static std::set<std::string> reported;
    return reported;
}

LxLocManager::Table& LxLocManager::TheTable() {
    static Table table;
    return table;
}

std::string LxLocManager::text(const std::string& key) {
    const auto& table = TheTable();
    auto term = table.find(key);
    if (term == table.end()) {
        // Once per term and table: a screen redrawn every frame would otherwise fill the log.
        if (Reported().insert(key).second) engine::Log::Warning("[loc] the table has no term \"{}\"", key);
        return key;
    }
    if (auto it = term->second.find(CurrentLanguage()); it != term->second.end()) return it->second;
    if (auto it = term->second.find("English"); it != term->second.end()) return it->second;
    return key;
}

std::string LxLocManager::LoadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the localisation table " + path;
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) return "the localisation table " + path + " is not a JSON object";
    Table table;
    for (auto& [term, languages] : json.items()) {
        if (!languages.is_object()) return "term \"" + term + "\" of " + path + " is not an object of texts";
        for (auto& [language, value] : languages.items()) {
            if (!value.is_string()) {
                return "term \"" + term + "\" of " + path + " has a " + language +
                       " text that is not a string";
            }
            table[term][language] = value.get<std::string>();
        }
    }
    engine::Log::Info("[loc] {} terms loaded", table.size());
    SetTable(std::move(table));
    return {};
}
