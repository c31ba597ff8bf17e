// The X cursor theme of a source: NAME/index.theme and NAME/cursors/, one
// X cursor file a role (cursor_roles.h's file name) holding every size asked
// and every frame, and each name of the name table that resolves to a role
// present as a relative symbolic link to that role's file.
//
// Sizes: a frame's own image of the size when its file has one, else the
// design scaled by set_scaling.h with its hot spot. An animation's steps are
// its frames in order at each size, each with its delay in milliseconds.
#pragma once

#include "codec/xcursor/xcursor_writer.h"
#include "platform/error.h"
#include "theme/cursor_roles.h"
#include "theme/theme_source.h"
#include "theme/theme_tree.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What index.theme marks our themes with.
inline constexpr const char* XThemeMarker = "X-Pixelkiln-Generator=kilntheme";

struct ResolvedName {
    std::string_view name;
    Role role;
    bool standIn = false; // the name's own role is missing (or it has none)
};

struct NamePlan {
    std::vector<ResolvedName> resolved;       // in the table's order
    std::vector<std::string_view> unresolved; // left to the inherited theme
};

NamePlan planNames(const std::array<bool, RoleCount>& present);

// The images of a role's X cursor file: size by size, each step of an
// animation a frame.
std::vector<XCursorImage> roleImages(const RoleCursor& cursor, const std::vector<int>& sizes);

// Why the roles' X cursor files at `sizes` would be too large (more images
// than libXcursor reads, or more pixels than animated_xcursor.h allows one
// file), naming the role's file; nothing when they fit.
std::optional<KilnError> checkImageBounds(const ThemeSource& source, const std::vector<int>& sizes);

ThemeTree xcursorTheme(const ThemeSource& source, const std::string& name,
                       const std::vector<int>& sizes, const std::string& inherits);
