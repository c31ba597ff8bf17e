// The icon of any file, as a desktop shows it: one 32 x 32 picture with
// TransparentColor where it is transparent. There is no shell icon service to
// ask, so the sources are tried in this order:
//  1. a symbolic link is followed to the file it names;
//  2. Windows programs and libraries (.exe, .dll, .ocx, .cpl, .scr): the first
//     icon group of their resources (codec/program/pe_resources.h); one without icons
//     shows the icon of its file type (5);
//  3. icon and cursor files (.ico, .cur): their own image;
//  4. desktop entries (.desktop): the icon their Icon= key names, a file or an
//     icon of the theme; one that cannot be found gives way to (5);
//  5. everything else: the icon theme's icon for the file's MIME type (its
//     icon, its generic icon, then those of its parents), and where the theme
//     has none, a document, folder or program icon of our own drawing.
// An image of another size is scaled to 32 x 32 as a desktop scales icons
// (whole pixels going up, block averages going down). Theme icons are drawn
// at 32 x 32 at a device pixel ratio of 1; pixels under half opaque count as
// transparent. They need a running QGuiApplication: without one the icons of
// our own drawing stand in.
//
// Errors: 53 when the file does not exist; 321 for a damaged program, 481 for
// a damaged icon in a program or an icon file, with the fault named.
#pragma once

#include "platform/error.h"
#include "surface/bitmap.h"

#include <optional>
#include <string>

enum class FileIconSource { Program, IconFile, DesktopEntry, Theme, Fallback };

struct FileIcon {
    Bitmap image; // 32 x 32
    FileIconSource source = FileIconSource::Fallback;
    // What was taken: the program's icon group, the Icon= value, the theme
    // icon's name, or "document", "folder" or "program".
    std::string name;
};

std::optional<FileIcon> IconOfFile(const std::string& path, KilnError& error);

// A picture scaled to 32 x 32 (TransparentColor marks transparent pixels):
// each side on its own, by whole pixels up to 32, by block averages above,
// where a block is transparent when more than half of it is.
Bitmap ScaleIconTo32(const Bitmap& picture);
