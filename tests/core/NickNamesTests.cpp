// Cleaning and upper-casing players' names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NickNames.h"

namespace ironlap {
namespace {

TEST(NickNames, CleaningKeepsNamesPrintableShortAndWholeCharacters) {
    struct Case {
        std::string typed, clean;
    };
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    std::string sixteenReplacements;
    for (int i = 0; i < 16; ++i) sixteenReplacements += r;
    const std::vector<Case> cases = {
        {"Ada", "Ada"},
        {"  Ada  Lovelace ", "Ada  Lovelace"},
        {"A\td\na\x7F", "Ada"},
        {"\xC2\x85x\xE2\x80\xA8y", "xy"},          // C1 control and line separator
        {"\xFF", r},                               // a byte that never starts a character
        {"\xC3", r},                               // cut short at the end
        {"\xC0\xAF", r + r},                       // overlong '/'
        {"\xED\xA0\x80", r + r + r},               // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},       // past U+10FFFF
        {"\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},  // an emoji is a character like any other
        {std::string(20, 'x'), std::string(16, 'x')},
        {std::string(15, 'x') + " y", std::string(15, 'x')},  // no space left dangling at the cut
        {std::string(20, '\xC3'), sixteenReplacements},       // lone lead bytes: one replacement each
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9"},  // 17 two-byte characters: 16 kept, none split
        {std::string("\0\0", 2), ""},
        {" \t ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanPlayerName(c.typed), c.clean) << c.typed;
}

TEST(NickNames, UpperCaseCoversTheLettersTheFontHasAndKeepsTheRest) {
    EXPECT_EQ(upperCaseName("viper 9"), "VIPER 9");
    EXPECT_EQ(upperCaseName("zo\xC3\xAB \xC3\xA0\xC3\xBE\xC3\xB7\xC3\xBF"),
              "ZO\xC3\x8B \xC3\x80\xC3\x9E\xC3\xB7\xC3\xBF");
    EXPECT_EQ(upperCaseName("\xCE\xB1\xF0\x9F\x9A\x97"), "\xCE\xB1\xF0\x9F\x9A\x97");  // Greek alpha, emoji
    EXPECT_EQ(upperCaseName("a\xFF"
                            "b"),
              "A\xFF"
              "B");  // a malformed byte is left for the font
}

}  // namespace
}  // namespace ironlap
