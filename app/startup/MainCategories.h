#pragma once
// The fourteen fixed main categories, in list order (the position is the category's
// `mainCategory`). Each names its pictures after its stem: the icon stem + "Icon", the
// background stem + "BG"; its title and description are the terms "MainCategories/" + stem +
// "Cat" and + "CatDes". Colours are RGB hex without "#".
#include <array>
#include <string>

namespace MainCategories {

struct Row {
    const char* stem;
    const char* engTitle;
    const char* lightColor;
    const char* darkColor;

    std::string iconName() const { return std::string(stem) + "Icon"; }
    std::string iconBG() const { return std::string(stem) + "BG"; }
};

inline constexpr std::array<Row, 14> table{{
    {"quality", "Quality Time", "F0BEAE", "E8A28C"},
    {"communication", "Communication", "A9D6BA", "79AF8E"},
    {"daily", "Daily Life", "B1DDD4", "61BBBE"},
    {"goals", "Goals & Growth", "EFBEBA", "EC636D"},
    {"intimacy", "Intimacy & Sex", "F5E3E4", "E5B4B7"},
    {"long", "Long-Distance", "78A4AA", "356D75"},
    {"work", "Work & Career", "B1DDD4", "61BBBE"},
    {"values", "Personality", "EFBEBA", "EC636D"},
    {"travel", "Travel & Adventure", "A9D6BA", "79AF8E"},
    {"finances", "Money Matters", "CCD99F", "ADBF6C"},
    {"social", "Social Life", "F0BEAE", "E8A28C"},
    {"celebrations", "Special Occasions", "F4E1A1", "E9CE72"},
    {"interests", "Interests & Hobbies", "CCD99F", "ADBF6C"},
    {"emotional", "Well-being & Support", "78A4AA", "356D75"},
}};

}  // namespace MainCategories
