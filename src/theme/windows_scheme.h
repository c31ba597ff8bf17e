// The Windows cursor scheme of a source: NAME-windows/ with one file a role
// (roleInfo's Windows name, .cur for a still cursor, .ani for an animation
// whose frames are cursor files of every size), install.inf and
// uninstall.inf.
//
// install.inf is the layout Windows installs from the folder's context menu:
// [DefaultInstall] copies the files to %10%\Cursors\NAME and adds
// Control Panel\Cursors\Schemes\NAME (the seventeen paths in the registry's
// order, empty for a role the theme lacks) and sets every Control
// Panel\Cursors value, each role the theme lacks to the cursor of the
// system's own scheme (Windows Default), so that nothing of the scheme in
// force before stays. uninstall.inf deletes the files, the scheme's value and
// then the emptied folder, and puts the system's scheme back in force.
#pragma once

#include "theme/theme_source.h"
#include "theme/theme_tree.h"

#include <array>
#include <string>
#include <vector>

// What the .inf files start with.
inline constexpr const char* SchemeMarker = "; Cursor scheme written by kilntheme";

// Why Windows cannot take `name` as a scheme's name, which is also the
// folder %10%\Cursors\NAME: empty when it can. Refused: bytes that are not
// UTF-8, any of : * ? < > |, a trailing dot or blank (Windows drops them), and
// a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 with
// the superscripts 1 to 3 too) in any letter case, alone or before an
// extension. What every folder name refuses (/, control characters) is the
// caller's to check.
std::string windowsNameFault(const std::string& name);

// The sizes Windows draws cursors at that were asked for (32, 48, 64, 96,
// 128, 256), with 32 always among them; ascending.
std::vector<int> windowsSizes(const std::vector<int>& asked);

// The name of a role's file in the scheme, empty when the theme lacks it.
std::array<std::string, RoleCount> schemeFileNames(const ThemeSource& source);

std::string installInf(const std::string& name, const std::array<std::string, RoleCount>& files);
std::string uninstallInf(const std::string& name, const std::array<std::string, RoleCount>& files);

ThemeTree windowsScheme(const ThemeSource& source, const std::string& name,
                        const std::vector<int>& sizes);
