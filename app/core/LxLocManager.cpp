/*
 * Looks up interface texts in one process-wide table and fills that table from a JSON file. The
 * language, the table and the set of reported terms live in function-local statics, so the static
 * methods work without an instance. LoadTable streams the file through TableReader, which builds a
 * separate table; SetTable replaces the shared one only after the whole file has parsed. Nothing
 * here locks, so look-ups and changes belong on one thread.
 */
#include "app/core/LxLocManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

// Built at the first call, and handed out by reference because SetLanguage assigns through it.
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

// Returns a copy, so the text outlives a later SetTable. A term found with neither the current
// language nor English yields its key without a warning: {"A": {"French": "x"}} read in German
// gives "A".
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

namespace {

// Reads the table straight into its maps as the parser walks the file (no document tree built
// and copied): an object of terms, each an object of language names to texts. Anything else
// stops the walk with the reason.
class TableReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit TableReader(const std::string& path) : path_(path) {}

    LxLocManager::Table table;
    std::string problem;

    bool null() override { return Text(nullptr); }
    bool boolean(bool) override { return Text(nullptr); }
    bool number_integer(number_integer_t) override { return Text(nullptr); }
    bool number_unsigned(number_unsigned_t) override { return Text(nullptr); }
    bool number_float(number_float_t, const string_t&) override { return Text(nullptr); }
    bool binary(binary_t&) override { return Text(nullptr); }
    bool string(string_t& value) override { return Text(&value); }
    // Depth counts open objects: 0 outside the root, 1 among terms, 2 among a term's texts. A
    // third level stands where a text belongs, so it is refused like a number.
    bool start_object(std::size_t) override {
        if (depth_ == 2) return Text(nullptr);
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return Text(nullptr); }
    bool end_array() override { return true; }
    bool key(string_t& key) override {
        if (depth_ == 1) {
            term_ = key;
            // The pointer stays valid while further terms are added, because std::map does not
            // move its nodes.
            texts_ = &table[term_];
            texts_->clear();  // a term given twice keeps its last object, as a JSON reader does
        } else {
            language_ = key;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return Fail(NotAnObject());
    }

  private:
    bool Text(string_t* value) {
        // The depth tells which level the misplaced value sits on: a bare 5 fails at depth 0,
        // {"A": 5} at depth 1, {"A": {"French": 5}} at the string check.
        if (depth_ == 0) return Fail(NotAnObject());
        if (depth_ == 1) return Fail(NotTexts());
        if (!value) return Fail("term \"" + term_ + "\" of " + path_ + " has a " + language_ + " text that is not a string");
        (*texts_)[language_] = std::move(*value);
        return true;
    }
    bool Fail(std::string reason) {
        if (problem.empty()) problem = std::move(reason);
        return false;
    }
    std::string NotAnObject() const { return "the localisation table " + path_ + " is not a JSON object"; }
    std::string NotTexts() const { return "term \"" + term_ + "\" of " + path_ + " is not an object of texts"; }

    // A reference, so the caller's path must outlive the reader.
    const std::string& path_;
    int depth_ = 0;
    std::string term_, language_;
    std::map<std::string, std::string>* texts_ = nullptr;
};

}  // namespace

std::string LxLocManager::LoadTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the localisation table " + path;
    std::stringstream text;
    text << in.rdbuf();
    TableReader reader(path);
    if (!nlohmann::json::sax_parse(text.str(), &reader) || !reader.problem.empty()) {
        return reader.problem.empty() ? "the localisation table " + path + " is not a JSON object" : reader.problem;
    }
    engine::Log::Info("[loc] {} terms loaded", reader.table.size());
    SetTable(std::move(reader.table));
    return {};
}
