// The shipped localisation table against the code: every term a screen names is in the table,
// and every term of the table reads in all eight app languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/core/LxLocManager.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLanguages = {"English", "French",  "German",  "Dutch",
                                             "Danish",  "Finnish", "Spanish", "Swedish"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every term key the app's code asks the table for by name.
std::set<std::string> TermsTheCodeNames() {
    static const std::regex kCall(R"(LxLocManager::text\(\s*"([^"]+)\"\s*\))");
    std::set<std::string> terms;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(VELMOR_SOURCE_DIR) / "app")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string code = ReadFile(entry.path());
        for (std::sregex_iterator it(code.begin(), code.end(), kCall), end; it != end; ++it)
            terms.insert((*it)[1]);
    }
    return terms;
}

TEST(LocalisationTable, EveryTermTheCodeNamesIsThereInAllEightLanguages) {
    auto table =
        nlohmann::json::parse(ReadFile(fs::path(VELMOR_SOURCE_DIR) / "content" / "localisation.json"));
    ASSERT_TRUE(table.is_object());
    const auto named = TermsTheCodeNames();
    EXPECT_TRUE(named.count("Startup/loading")) << "the scan finds the start-up screen's term";
    for (const auto& term : named) EXPECT_TRUE(table.contains(term)) << "the code names \"" << term << "\"";
    for (auto& [term, texts] : table.items()) {
        for (const auto& language : kLanguages) {
            EXPECT_TRUE(texts.contains(language) && texts[language].is_string() &&
                        !texts[language].get<std::string>().empty())
                << term << " has no " << language << " text";
        }
        EXPECT_EQ(texts.size(), kLanguages.size()) << term << " names a language the app does not have";
    }
}

}  // namespace
