// docs/cursor-names.md against the name table: the page's tables are the
// table's rows as renderTables writes them, byte for byte, so a name added,
// moved or given another stand-in in cursor_roles.cpp fails here until the
// page is written again (the failure says how). The words around the tables
// are the page's own.
#include "theme/cursor_roles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string PagePath = KILN_SOURCE_DIR "/../docs/cursor-names.md";
const std::string WriteCommand =
    "KILN_WRITE_CURSOR_NAMES=1 build/tests/kilncore_tests --gtest_filter='CursorNamesPage.*'";
const std::string Begin = "<!-- Made from the name table in src/theme/cursor_roles.cpp; not to be "
                          "edited by hand. To write it again:\n     " +
                          WriteCommand + " -->\n";
const std::string End = "<!-- End of what the name table makes. -->\n";

std::string_view kindWord(NameKind kind) {
    switch (kind) {
    case NameKind::Css:
        return "CSS";
    case NameKind::Legacy:
        return "legacy X";
    case NameKind::Hashed:
        return "hashed";
    }
    return "";
}

// "Wait, then Arrow"; the inherited theme when no role stands in.
std::string standInWords(const std::vector<Role>& roles) {
    if (roles.empty())
        return "the inherited theme";
    std::string out;
    for (Role r : roles)
        out += (out.empty() ? "" : ", then ") + std::string(roleInfo(r).windowsName);
    return out;
}

// The names of `role`'s own of one kind, in the table's order.
std::string ownNames(Role role, NameKind kind) {
    std::string out;
    for (const CursorName& n : cursorNames())
        if (n.own == role && n.kind == kind)
            out += (out.empty() ? "`" : ", `") + std::string(n.name) + "`";
    return out;
}

// What draws `role`'s names in a theme without it: one phrase when they all
// have the same stand-ins, else a phrase a name.
std::string withoutRole(Role role) {
    std::vector<const CursorName*> own;
    for (const CursorName& n : cursorNames())
        if (n.own == role)
            own.push_back(&n);
    if (own.empty())
        return "no X names";
    bool alike = true;
    for (const CursorName* n : own)
        alike = alike && n->standIns == own.front()->standIns;
    if (alike)
        return standInWords(own.front()->standIns);
    std::string out;
    for (const CursorName* n : own)
        out +=
            (out.empty() ? "`" : "; `") + std::string(n->name) + "`: " + standInWords(n->standIns);
    return out;
}

std::string renderTables() {
    std::ostringstream out;
    out << "| Role | File | CSS names | Legacy X names | Hashed names | Without the role |\n"
        << "|---|---|---|---|---|---|\n";
    for (Role r : allRoles())
        out << "| " << roleInfo(r).windowsName << " | `" << roleInfo(r).fileName << "` | "
            << ownNames(r, NameKind::Css) << " | " << ownNames(r, NameKind::Legacy) << " | "
            << ownNames(r, NameKind::Hashed) << " | " << withoutRole(r) << " |\n";
    out << "\nNames without a role of their own:\n\n"
        << "| Name | Kind | Drawn by |\n"
        << "|---|---|---|\n";
    for (const CursorName& n : cursorNames())
        if (!n.own)
            out << "| `" << n.name << "` | " << kindWord(n.kind) << " | "
                << standInWords(n.standIns) << " |\n";
    return out.str();
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where `a` and `b` part, numbered from 1 within the tables.
std::string firstDifference(const std::string& page, const std::string& table) {
    std::istringstream a(page), b(table);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, x));
        const bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB)
            return "a difference in the last line's end";
        if (x != y || moreA != moreB)
            return "line " + std::to_string(line) +
                   " of the tables:\n  page:  " + (moreA ? x : "(none)") +
                   "\n  table: " + (moreB ? y : "(none)");
    }
}

TEST(CursorNamesPage, ListsTheNameTableAsItIs) {
    std::string page = readText(PagePath);
    const std::size_t begin = page.find(Begin);
    const std::size_t end = page.find(End);
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos && begin < end)
        << PagePath << " lacks the marks around its tables:\n"
        << Begin << End;
    const std::size_t from = begin + Begin.size();
    const std::string tables = renderTables();

    if (std::getenv("KILN_WRITE_CURSOR_NAMES") != nullptr) {
        page.replace(from, end - from, tables);
        std::ofstream(PagePath, std::ios::binary | std::ios::trunc) << page;
        ASSERT_EQ(readText(PagePath), page) << "could not write " << PagePath;
        return;
    }
    const std::string shown = page.substr(from, end - from);
    if (shown != tables)
        ADD_FAILURE() << "docs/cursor-names.md does not list the name table of "
                         "src/theme/cursor_roles.cpp as it is now; write its tables again with\n  "
                      << WriteCommand << "\n(first difference: " << firstDifference(shown, tables)
                      << ")";
}

} // namespace
