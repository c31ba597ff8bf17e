// The cursor roles a theme fills and the names toolkits look cursors up by.
//
// A role is one of the seventeen pointers Windows lets a scheme set, in the
// order of the registry's scheme value. Every name an X toolkit may ask for
// (CSS cursor names, the legacy X font names, the hashed names of older
// toolkits) is one row of the name table in cursor_roles.cpp: the role it
// stands for, when it has one, then the roles that stand in for it when the
// theme lacks that one. The table is the one place these names live. Users
// read it in the manual page (packaging/man/kilntheme.1, CURSOR NAMES) and in
// docs/cursor-names.md, whose tables are made from it; tests/theme checks
// both against it (cursor_names_test.cpp, cursor_names_page_test.cpp).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class Role {
    Arrow,
    Help,
    AppStarting,
    Wait,
    Crosshair,
    IBeam,
    NWPen,
    No,
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
    SizeAll,
    UpArrow,
    Hand,
    Pin,
    Person,
};

constexpr int RoleCount = 17;

// Every role in the registry's order.
std::span<const Role> allRoles();

struct RoleInfo {
    std::string_view windowsName; // the registry value under Control Panel\Cursors
    std::string_view infString;   // the conventional [Strings] key of its file
    // The X cursor file of a theme; the role's names link to it. Pin and
    // Person have no X names: their files keep them for a Windows scheme
    // made from the theme.
    std::string_view fileName;
};

const RoleInfo& roleInfo(Role role);

// The role of a Windows role name, any letter case.
std::optional<Role> roleForWindowsName(std::string_view name);

enum class NameKind { Css, Legacy, Hashed };

struct CursorName {
    std::string_view name;
    NameKind kind;
    std::optional<Role> own;    // the role the name means
    std::vector<Role> standIns; // tried in order when the theme lacks `own`
};

// The name table, in the order the manual lists it.
std::span<const CursorName> cursorNames();

// The row of an X name (exact letter case, as toolkits ask).
const CursorName* findCursorName(std::string_view name);

// The role a file named `stem` (no extension, any letter case) plays: a
// Windows role name, or a CSS or legacy name with a role of its own.
std::optional<Role> roleForFileStem(std::string_view stem);

// The role a name resolves to in a theme that has the roles `present`
// (indexed by role): its own, else the first stand-in present.
std::optional<Role> resolveName(const CursorName& name, const std::array<bool, RoleCount>& present);
