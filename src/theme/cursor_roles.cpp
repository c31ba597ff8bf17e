#include "theme/cursor_roles.h"

#include <algorithm>
#include <cctype>

namespace {

using R = Role;
// These short forms keep the name table readable. Hashed marks rows that roleForFileStem passes
// over, while findCursorName still finds them.
constexpr NameKind Css = NameKind::Css;
constexpr NameKind Legacy = NameKind::Legacy;
constexpr NameKind Hashed = NameKind::Hashed;

// The order here is the order callers of allRoles see. The Infos rows below follow the same order
// and are indexed by the numeric value of the role, so a new role needs its row at the matching
// place in both. A missing last row would still compile and leave an empty one. Pin and Person
// have rows there but no entry in Names, so they are reached by their Windows names and not
// through resolveName.
constexpr std::array<Role, RoleCount> Roles = {
    R::Arrow,   R::Help,    R::AppStarting, R::Wait,   R::Crosshair, R::IBeam,
    R::NWPen,   R::No,      R::SizeNS,      R::SizeWE, R::SizeNWSE,  R::SizeNESW,
    R::SizeAll, R::UpArrow, R::Hand,        R::Pin,    R::Person,
};

// Windows' value names; the [Strings] keys most published schemes use; the
// theme's file for the role, named by the role's CSS name where it has one.
constexpr std::array<RoleInfo, RoleCount> Infos = {{
    {"Arrow", "pointer", "default"},
    {"Help", "help", "help"},
    {"AppStarting", "work", "progress"},
    {"Wait", "busy", "wait"},
    {"Crosshair", "cross", "crosshair"},
    {"IBeam", "text", "text"},
    {"NWPen", "hand", "pencil"},
    {"No", "unavailable", "not-allowed"},
    {"SizeNS", "vert", "ns-resize"},
    {"SizeWE", "horz", "ew-resize"},
    {"SizeNWSE", "dgn1", "nwse-resize"},
    {"SizeNESW", "dgn2", "nesw-resize"},
    {"SizeAll", "move", "move"},
    {"UpArrow", "alternate", "center_ptr"},
    {"Hand", "link", "pointer"},
    {"Pin", "pin", "pin"},
    {"Person", "person", "person"},
}};

// The names and the roles they resolve to. Sources: the CSS cursor list
// (CSS Basic User Interface, "cursor"), the freedesktop cursor names, and the
// links of Debian's Adwaita theme (adwaita-icon-theme 43), which give the
// legacy and hashed names their shapes. A name without a role of its own is
// drawn by its nearest stand-in; one with neither is left to the inherited
// theme.
const std::vector<CursorName> Names = {
    // Arrow
    {"default", Css, R::Arrow, {}},
    {"left_ptr", Legacy, R::Arrow, {}},
    {"arrow", Legacy, R::Arrow, {}},
    {"top_left_arrow", Legacy, R::Arrow, {}},
    {"context-menu", Css, {}, {R::Arrow}},
    {"right_ptr", Legacy, {}, {R::Arrow}},
    {"draft_large", Legacy, {}, {R::Arrow}},
    {"draft_small", Legacy, {}, {R::Arrow}},
    // Help
    {"help", Css, R::Help, {R::Arrow}},
    {"question_arrow", Legacy, R::Help, {R::Arrow}},
    {"left_ptr_help", Legacy, R::Help, {R::Arrow}},
    {"whats_this", Legacy, R::Help, {R::Arrow}},
    {"5c6cd98b3f3ebcb1f9c7f1c204630408", Hashed, R::Help, {R::Arrow}},
    {"d9ce0ab605698f320427677b458ad60b", Hashed, R::Help, {R::Arrow}},
    // AppStarting: busy in the background, the pointer still usable
    {"progress", Css, R::AppStarting, {R::Wait, R::Arrow}},
    {"left_ptr_watch", Legacy, R::AppStarting, {R::Wait, R::Arrow}},
    {"half-busy", Legacy, R::AppStarting, {R::Wait, R::Arrow}},
    {"08e8e1c95fe2fc01f976f1e063a24ccd", Hashed, R::AppStarting, {R::Wait, R::Arrow}},
    {"3ecb610c1bf2410f44200f48c40d3599", Hashed, R::AppStarting, {R::Wait, R::Arrow}},
    // Wait
    {"wait", Css, R::Wait, {R::AppStarting}},
    {"watch", Legacy, R::Wait, {R::AppStarting}},
    // Crosshair
    {"crosshair", Css, R::Crosshair, {}},
    {"cross", Legacy, R::Crosshair, {}},
    {"tcross", Legacy, R::Crosshair, {}},
    {"cross_reverse", Legacy, R::Crosshair, {}},
    {"diamond_cross", Legacy, R::Crosshair, {}},
    {"cell", Css, {}, {R::Crosshair}},
    {"plus", Legacy, {}, {R::Crosshair}},
    // IBeam
    {"text", Css, R::IBeam, {}},
    {"xterm", Legacy, R::IBeam, {}},
    {"ibeam", Legacy, R::IBeam, {}},
    {"vertical-text", Css, {}, {R::IBeam}},
    // NWPen: handwriting
    {"pencil", Legacy, R::NWPen, {}},
    // No
    {"not-allowed", Css, R::No, {}},
    {"crossed_circle", Legacy, R::No, {}},
    {"forbidden", Legacy, R::No, {}},
    {"03b6e0fcb3499374a867c041f52298f0", Hashed, R::No, {}},
    {"no-drop", Css, {}, {R::No}},
    {"dnd-no-drop", Legacy, {}, {R::No}},
    // SizeNS
    {"ns-resize", Css, R::SizeNS, {}},
    {"size_ver", Legacy, R::SizeNS, {}},
    {"v_double_arrow", Legacy, R::SizeNS, {}},
    {"sb_v_double_arrow", Legacy, R::SizeNS, {}},
    {"double_arrow", Legacy, R::SizeNS, {}},
    {"00008160000006810000408080010102", Hashed, R::SizeNS, {}},
    {"2870a09082c103050810ffdffffe0204", Hashed, R::SizeNS, {}},
    {"n-resize", Css, {}, {R::SizeNS}},
    {"s-resize", Css, {}, {R::SizeNS}},
    {"row-resize", Css, {}, {R::SizeNS}},
    {"top_side", Legacy, {}, {R::SizeNS}},
    {"bottom_side", Legacy, {}, {R::SizeNS}},
    {"split_v", Legacy, {}, {R::SizeNS}},
    // SizeWE
    {"ew-resize", Css, R::SizeWE, {}},
    {"size_hor", Legacy, R::SizeWE, {}},
    {"h_double_arrow", Legacy, R::SizeWE, {}},
    {"sb_h_double_arrow", Legacy, R::SizeWE, {}},
    {"028006030e0e7ebffc7f7070c0600140", Hashed, R::SizeWE, {}},
    {"14fef782d02440884392942c11205230", Hashed, R::SizeWE, {}},
    {"e-resize", Css, {}, {R::SizeWE}},
    {"w-resize", Css, {}, {R::SizeWE}},
    {"col-resize", Css, {}, {R::SizeWE}},
    {"left_side", Legacy, {}, {R::SizeWE}},
    {"right_side", Legacy, {}, {R::SizeWE}},
    {"split_h", Legacy, {}, {R::SizeWE}},
    // SizeNWSE
    {"nwse-resize", Css, R::SizeNWSE, {}},
    {"size_fdiag", Legacy, R::SizeNWSE, {}},
    {"bd_double_arrow", Legacy, R::SizeNWSE, {}},
    {"c7088f0f3e6c8088236ef8e1e3e70000", Hashed, R::SizeNWSE, {}},
    {"nw-resize", Css, {}, {R::SizeNWSE}},
    {"se-resize", Css, {}, {R::SizeNWSE}},
    {"top_left_corner", Legacy, {}, {R::SizeNWSE}},
    {"bottom_right_corner", Legacy, {}, {R::SizeNWSE}},
    // SizeNESW
    {"nesw-resize", Css, R::SizeNESW, {}},
    {"size_bdiag", Legacy, R::SizeNESW, {}},
    {"fd_double_arrow", Legacy, R::SizeNESW, {}},
    {"fcf1c3c7cd4491d801f1e1c78f100000", Hashed, R::SizeNESW, {}},
    {"ne-resize", Css, {}, {R::SizeNESW}},
    {"sw-resize", Css, {}, {R::SizeNESW}},
    {"top_right_corner", Legacy, {}, {R::SizeNESW}},
    {"bottom_left_corner", Legacy, {}, {R::SizeNESW}},
    // SizeAll
    {"move", Css, R::SizeAll, {}},
    {"all-scroll", Css, R::SizeAll, {}},
    {"fleur", Legacy, R::SizeAll, {}},
    {"size_all", Legacy, R::SizeAll, {}},
    {"4498f0e0c1937ffe01fd06f973665830", Hashed, R::SizeAll, {}},
    {"9081237383d90e509aa00f00170e968f", Hashed, R::SizeAll, {}},
    // UpArrow: alternate select
    {"center_ptr", Legacy, R::UpArrow, {R::Arrow}},
    {"sb_up_arrow", Legacy, {}, {R::UpArrow}},
    // Hand: a link
    {"pointer", Css, R::Hand, {}},
    {"hand", Legacy, R::Hand, {}},
    {"hand2", Legacy, R::Hand, {}},
    {"pointing_hand", Legacy, R::Hand, {}},
    {"9d800788f1b08800ae810202380a0822", Hashed, R::Hand, {}},
    {"e29285e634086352946a0e7090d73106", Hashed, R::Hand, {}},
    {"grab", Css, {}, {R::Hand}},
    {"grabbing", Css, {}, {R::Hand}},
    {"hand1", Legacy, {}, {R::Hand}},
    {"openhand", Legacy, {}, {R::Hand}},
    {"closedhand", Legacy, {}, {R::Hand}},
    // No role comes near these: the inherited theme draws them.
    {"alias", Css, {}, {}},
    {"copy", Css, {}, {}},
    {"zoom-in", Css, {}, {}},
    {"zoom-out", Css, {}, {}},
};

bool equalNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal trusts the second range to be
    // as long as the first. The casts are needed since tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::span<const Role> allRoles() {
    // The span refers to a static array, so callers may keep it for the whole run.
    return Roles;
}

const RoleInfo& roleInfo(Role role) {
    // There is no range check: the role's numeric value has to be below RoleCount.
    return Infos[static_cast<std::size_t>(role)];
}

// Only the first column of Infos is compared, ignoring case, so "sizens" gives SizeNS. The scheme
// keys in the second column do not count, and must not be mixed in: "pointer" is the key for Arrow
// there but the CSS name for Hand, and "hand" is the key for NWPen but the Windows name for Hand.
std::optional<Role> roleForWindowsName(std::string_view name) {
    for (Role r : Roles)
        if (equalNoCase(roleInfo(r).windowsName, name))
            return r;
    return std::nullopt;
}

std::span<const CursorName> cursorNames() {
    return Names;
}

// The match is exact, case included, so "Default" finds nothing although roleForFileStem would
// accept it. The result points into Names and stays valid while the program runs; null means the
// name is not listed.
const CursorName* findCursorName(std::string_view name) {
    for (const CursorName& n : Names)
        if (n.name == name)
            return &n;
    return nullptr;
}

std::optional<Role> roleForFileStem(std::string_view stem) {
    // Windows names are tried first. Names found in both tables, such as "arrow", "help" or
    // "hand", give the same role either way.
    if (std::optional<Role> r = roleForWindowsName(stem))
        return r;
    for (const CursorName& n : Names)
        if (n.own && n.kind != NameKind::Hashed && equalNoCase(n.name, stem))
            return n.own;
    return std::nullopt;
}

std::optional<Role> resolveName(const CursorName& name,
                                const std::array<bool, RoleCount>& present) {
    if (name.own && present[static_cast<std::size_t>(*name.own)])
        return name.own;
    for (Role r : name.standIns)
        if (present[static_cast<std::size_t>(r)])
            return r;
    return std::nullopt;
}
