// Names as messages show them: escapes for whatever could forge a line or
// drive the terminal, everything else as it is, long names cut in the middle.
#include "files/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(ShownName, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    const struct {
        const char* what;
        std::string name;
        std::string shown;
    } rows[] = {
        {"a plain name", "Arrow.cur", "Arrow.cur"},
        {"blanks and punctuation", "My Text Select (2).cur", "My Text Select (2).cur"},
        {"accents and other scripts", "caf\xC3\xA9 \xE6\x8C\x87\xE9\x92\x88.cur",
         "caf\xC3\xA9 \xE6\x8C\x87\xE9\x92\x88.cur"},
        {"a character beyond the first plane", "\xF0\x9F\x96\xB1.cur", "\xF0\x9F\x96\xB1.cur"},
        {"a newline that would forge a report line", "a\nNote: b.cur", "a\\nNote: b.cur"},
        {"CR and tab", "a\rb\tc", "a\\rb\\tc"},
        {"a title-setting escape sequence", "\x1B]0;owned\x07.cur", "\\x1b]0;owned\\x07.cur"},
        {"a NUL from a UTF-16 .inf", "Ar\0row.cur"s, "Ar\\x00row.cur"},
        {"DEL", "a\x7F", "a\\x7f"},
        {"the backslash itself", "a\\x1b", "a\\\\x1b"},
        {"bytes that are not UTF-8", "\xFF\xFE.cur", "\\xff\\xfe.cur"},
        {"a stray continuation byte", "a\x80z", "a\\x80z"},
        {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a sequence cut short at the end", "ab\xE2\x82", "ab\\xe2\\x82"},
        {"a sequence cut short by ASCII", "\xE2\x82x", "\\xe2\\x82x"},
        {"the C1 control sequence introducer",
         "a\xC2\x9B"
         "31m",
         "a\\u009b31m"},
        {"a right-to-left override", "evil\xE2\x80\xAEruc.exe", "evil\\u202eruc.exe"},
        {"a line separator", "a\xE2\x80\xA8z", "a\\u2028z"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fileio::shownName(row.name), row.shown);
        // Already escaped, a message is left as it is by the last pass.
        EXPECT_EQ(fileio::printable(row.shown), row.shown);
    }
}

TEST(ShownName, ALongNameKeepsItsStartAndEndAroundAnEllipsis) {
    // A mebibyte of one letter followed by a 14-byte tail, so the checks below can tell the kept
    // start from the kept end.
    const std::string huge = std::string(1 << 20, 'a') + "/tail-name.cur";
    const std::string shown = fileio::shownName(huge);
    EXPECT_LE(shown.size(), fileio::ShownNameBytes);
    // The result may fall up to three bytes short of the bound, but no further, so the cut may not
    // throw away more than it has to.
    EXPECT_GE(shown.size(), fileio::ShownNameBytes - 3);
    EXPECT_EQ(shown.substr(0, 90), std::string(90, 'a'));
    EXPECT_NE(shown.find("..."), std::string::npos);
    EXPECT_EQ(shown.substr(shown.size() - 14), "/tail-name.cur");
    // A name of exactly the bound is returned whole, without an ellipsis.
    EXPECT_EQ(fileio::shownName(std::string(fileio::ShownNameBytes, 'b')),
              std::string(fileio::ShownNameBytes, 'b'));

    // Cut between characters and between escapes, never inside one.
    const std::string wide = [] {
        std::string s;
        // Newlines, shown as two bytes, alternate with three-byte euro signs: 750 shown bytes in
        // which most positions fall inside an escape or a character.
        for (int i = 0; i < 300; ++i)
            s += i % 2 ? "\xE2\x82\xAC" : "\n";
        return s;
    }();
    const std::string cut = fileio::shownName(wide);
    EXPECT_LE(cut.size(), fileio::ShownNameBytes);
    // Half a character is no longer valid UTF-8, so printable would turn its bytes into \x escapes
    // and the texts would differ.
    EXPECT_EQ(fileio::printable(cut), cut) << "a sequence was split";
    // An escape cut after its backslash would leave that backslash right before the ellipsis.
    EXPECT_EQ(cut.find("\\..."), std::string::npos) << "an escape was split: " << cut;

    // A path keeps up to what the system opens.
    const std::string path = "/" + std::string(3000, 'p');
    EXPECT_EQ(fileio::shownPath(path), path);
    EXPECT_LE(fileio::shownPath(huge).size(), fileio::ShownPathBytes);
}

// The bound is 40 bytes of the line before escaping, with the ellipsis on top. In the row with
// ESC, 4 raw bytes and 36 letters make 40, though they are shown as 43.
TEST(ShownExcerpt, ShowsOnlyTheStartOfALineEscaped) {
    const struct {
        std::string line;
        std::string shown;
    } rows[] = {
        {"default 3 40", "default 3 40"},
        {"root:$6$Zq9sLk2P$0123456789abcdefghijklmnopqrstuvwxyz:19000:0:99999:7:::",
         "root:$6$Zq9sLk2P$0123456789abcdefghijklm..."},
        {std::string(40, 'x'), std::string(40, 'x')},
        {std::string(41, 'x'), std::string(40, 'x') + "..."},
        {"\x1B[2J" + std::string(50, 'y'), "\\x1b[2J" + std::string(36, 'y') + "..."},
        // A character that would cross the bound is left out whole.
        {std::string(39, 'z') + "\xC3\xA9", std::string(39, 'z') + "..."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fileio::shownExcerpt(row.line), row.shown);
}

// Unlike shownName, printable cannot tell a real newline from a backslash followed by n, as both
// come out the same. Names therefore go through shownName before they are put into a message.
TEST(Printable, EscapesControlsButLeavesBackslashes) {
    EXPECT_EQ(fileio::printable("kilntheme: a\\b\nc\x1B"), "kilntheme: a\\b\\nc\\x1b");
    EXPECT_EQ(fileio::printable("\xFF ok \xC3\xA9"), "\\xff ok \xC3\xA9");
}

} // namespace
