// The Options menu's two file-type registrations: after a Yes, the program
// becomes the opener of .ico or .cur files, started as "<program> /open
// <path>". On Linux that is the per-user freedesktop registration, on Windows
// the keys below the user's Software\Classes. Success is silent; a failure is
// shown as "Error # <number> - <description>".
#pragma once

#include "platform/error.h"

#include <optional>
#include <string>

struct Editor;

void mnuAssoc_Click(Editor& e);
void mnuCurAssoc_Click(Editor& e);

// The registrations themselves, for the program at `programPath`.
std::optional<KilnError> AssociateIcons(const std::string& programPath);
std::optional<KilnError> AssociateCursors(const std::string& programPath);

constexpr const char* AssocIconsQuestion =
    "This option will associate Window Icon (.ico) files with this program so that double "
    "clicking any ico file will open it in this program. Is that what you want to do?";
constexpr const char* AssocIconsTitle = "Associate icon files";
// The question speaks of cursor files: "any cur file".
constexpr const char* AssocCursorsQuestion =
    "This option will associate Window Cursor (.cur) files with this program so that double "
    "clicking any cur file will open it in this program. Is that what you want to do?";
constexpr const char* AssocCursorsTitle = "Associate cursor files";
