#include "app/core/LxLocManager.h"

std::string& LxLocManager::CurrentLanguage() {
    static std::string language = "English";
    return language;
}

LxLocManager::Table& LxLocManager::TheTable() {
    static Table table;
    return table;
}

std::string LxLocManager::text(const std::string& key) {
    const auto& table = TheTable();
    auto term = table.find(key);
    if (term == table.end()) return key;
    if (auto it = term->second.find(CurrentLanguage()); it != term->second.end()) return it->second;
    if (auto it = term->second.find("English"); it != term->second.end()) return it->second;
    return key;
}
