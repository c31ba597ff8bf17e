// The name table against the references it was taken from: the links of the
// Adwaita theme installed on this machine (adwaita-icon-theme) and the manual
// page that lists it for users.
#include "theme/cursor_roles.h"
#include "theme/xcursor_theme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path Adwaita = "/usr/share/icons/Adwaita/cursors";

// The name a chain of Adwaita's links ends at: the file that draws it.
std::string drawnBy(const std::string& name) {
    fs::path p = Adwaita / name;
    for (int i = 0; i < 10 && fs::is_symlink(p); ++i)
        p = Adwaita / fs::read_symlink(p);
    return p.filename().string();
}

// Two names that Adwaita draws with one file mean one role in the table, so a
// theme made by kilntheme draws them alike too; and every name Adwaita links
// to a role's shape, hashed ones included, is in the table.
TEST(CursorNames, AgreeWithTheAdwaitaThemesLinks) {
    ASSERT_TRUE(fs::is_directory(Adwaita)) << "adwaita-icon-theme is not installed";
    int compared = 0;
    for (const auto& e : fs::directory_iterator(Adwaita)) {
        const std::string name = e.path().filename().string();
        const std::string file = drawnBy(name);
        const CursorName* ours = findCursorName(name);
        // The file's own role: the one of any name Adwaita draws with it.
        std::optional<Role> fileRole;
        for (const auto& other : fs::directory_iterator(Adwaita)) {
            const CursorName* n = findCursorName(other.path().filename().string());
            if (n && n->own && drawnBy(other.path().filename().string()) == file)
                fileRole = fileRole ? fileRole : n->own;
        }
        if (ours && ours->own && fileRole) {
            EXPECT_EQ(ours->own, fileRole) << name << " (drawn by " << file << ")";
            ++compared;
        }
        const bool hashed =
            name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (hashed && fileRole) {
            EXPECT_NE(ours, nullptr)
                << "the hashed name " << name << " of " << file << " is not in the table";
        }
    }
    EXPECT_GT(compared, 40);
}

TEST(CursorNames, EachNameOnceAndEachRoleItsOwnFile) {
    std::set<std::string_view> names, files;
    for (const CursorName& n : cursorNames()) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name << " twice";
        if (n.own) {
            EXPECT_EQ(std::count(n.standIns.begin(), n.standIns.end(), *n.own), 0) << n.name;
        }
    }
    for (Role r : allRoles()) {
        const std::string_view file = roleInfo(r).fileName;
        EXPECT_TRUE(files.insert(file).second) << file << " twice";
        // A role's file is one of its own names, or no toolkit's name at all.
        if (const CursorName* n = findCursorName(file)) {
            EXPECT_EQ(n->own, r) << file;
        }
    }
    EXPECT_EQ(allRoles().size(), static_cast<std::size_t>(RoleCount));
}

TEST(CursorNames, TheManualPageListsEveryName) {
    std::ifstream in(KILN_SOURCE_DIR "/../packaging/man/kilntheme.1");
    ASSERT_TRUE(in) << "no packaging/man/kilntheme.1";
    std::stringstream text;
    text << in.rdbuf();
    // Words of the page, with roff's escaped hyphens made plain and its font
    // changes (\fI, \fP, ...) taken out.
    std::string page = text.str();
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.erase(at, 1);
    for (std::size_t at; (at = page.find("\\f")) != std::string::npos;)
        page.erase(at, 3);
    std::set<std::string> words;
    std::string word;
    for (const char c : page + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')
            word += c;
        else if (!word.empty())
            words.insert(std::exchange(word, {}));
    }
    for (const CursorName& n : cursorNames())
        EXPECT_EQ(words.count(std::string(n.name)), 1u) << n.name << " is not in kilntheme.1";
    for (Role r : allRoles()) {
        EXPECT_EQ(words.count(std::string(roleInfo(r).windowsName)), 1u) << roleInfo(r).windowsName;
        EXPECT_EQ(words.count(std::string(roleInfo(r).fileName)), 1u) << roleInfo(r).fileName;
    }
}

// The whole table resolved for a theme of one role: every name with that
// role, own or stood in for, links to its file; nothing else resolves.
TEST(CursorNames, ATableOfOneRoleResolvesItsNamesAndTheirStandIns) {
    for (Role only : allRoles()) {
        std::array<bool, RoleCount> present{};
        present[static_cast<std::size_t>(only)] = true;
        const NamePlan plan = planNames(present);
        for (const ResolvedName& n : plan.resolved) {
            EXPECT_EQ(n.role, only) << n.name;
            const CursorName* row = findCursorName(n.name);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(n.standIn, row->own != only) << n.name;
        }
        EXPECT_EQ(plan.resolved.size() + plan.unresolved.size(), cursorNames().size());
    }
}

} // namespace
