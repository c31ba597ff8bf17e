// Our own reader of the resource section of Windows programs and libraries
// (PE32 and PE32+ files: .exe, .dll, .ocx, .cpl, .scr), as far as the icon
// the desktop shell shows for one: the first icon group in the shell's order,
// which is the order of a well-formed resource directory (named groups before
// numbered ones, names compared without regard to case as the resource
// compiler sorts them, numbers ascending), taken in its first language.
//
// The group comes back as the bytes of an .ico file holding its images (BMP or
// PNG), so the icon reader decodes it and chooses the image (32 x 32 with the
// most colours, else the nearest size) as it does for any icon file.
//
// Bounds: the reader follows the file's offsets only after checking them
// against the file, reads only where the headers point (never the whole file),
// walks at most the three levels a resource tree has, and takes at most
// MaxProgramIconBytes of images. A damaged file gives "Error # 321 - Invalid
// file format: <name>: <fault>".
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/icon/icon_format.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_limits.h"
#include "platform/error.h"

#include <optional>
#include <string>

struct ProgramIconGroup {
    std::string name; // as stored ("APPLE"), or "#" and the number ("#3")
    Bytes iconFile;   // empty when the program holds no icon group
};

// The first icon group of a program, or a group with no name and no bytes when
// it has none (no resources, or none of them icons).
std::optional<ProgramIconGroup> FindProgramIconGroup(const ByteSource& source,
                                                     const std::string& name, KilnError& error);

struct ProgramIcon {
    std::string group;              // the group taken, as above; empty when none
    std::optional<IconImage> image; // nothing when the program holds no icon
};

// The program's icon, decoded by the icon reader (481 for a damaged image).
std::optional<ProgramIcon> ReadProgramIcon(const ByteSource& source, const std::string& name,
                                           KilnError& error);
std::optional<ProgramIcon> ReadProgramIconFile(const std::string& path, KilnError& error);
