// The cursors of a theme's source folder, each in its role.
//
// Which file plays which role: a Windows scheme .inf in the folder decides
// when there is one (scheme_inf.h; file names matched in any letter case);
// otherwise each file's own name, without its extension, in any letter case:
// a Windows role name (Arrow, Help, ...) or a CSS or legacy X name that has a
// role (cursor_roles.h). Two files for one role: the Windows name wins over
// the CSS name over the legacy one, then the first by name; the other is
// passed over with a note.
//
// Files: .cur and .ico (icon_reader.h), .ani (animated_cursor.h), .png. The
// 32 x 32 image is the design; a file without one has its image nearest to
// 32 x 32 reduced to it by block means. A cursor's hot spot is its own; an
// .ico's or .png's comes from the folder's `hotspots` file (hotspotsFile)
// or is the centre (16, 16). Every image keeps the file's own alpha, or its
// mask: a pixel is transparent by what the file says, never for its colour.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/picture/masked_picture.h"
#include "platform/error.h"
#include "theme/cursor_roles.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An image at its own size, with the hot spot for that size.
struct SizedImage {
    MaskedPicture picture;
    HotSpot hotSpot;
};

// One picture of a cursor: the 32 x 32 design and any other square images
// the file holds itself (one a size).
struct CursorFrame {
    MaskedPicture design; // 32 x 32, with the file's own alpha or mask
    HotSpot hotSpot;
    std::vector<SizedImage> ownSizes;
};

// The frame at `size` pixels: the file's own image of that size when it has
// one (`own` set), otherwise the design scaled by set_scaling.h
// (scaledPicture, its alpha with it).
SizedImage frameAt(const CursorFrame& frame, int size, bool& own);

struct RoleCursor {
    std::string file; // its name in the source folder
    std::vector<CursorFrame> frames;
    // An animation's steps: the frame each shows and for how many jiffies
    // (1/60 s). A still cursor has none.
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> jiffies;
    std::string hotSpotFrom; // "the file", "hotspots line N" or "the centre"

    bool animated() const { return !jiffies.empty(); }
};

struct ThemeSource {
    std::string inf; // the scheme file that decided the roles; empty: the names did
    std::array<std::optional<RoleCursor>, RoleCount> roles;
    std::vector<std::string> notes; // files passed over, and why

    std::array<bool, RoleCount> present() const;
};

// The hot spots file: `hotspots` or `hotspots.txt` (any letter case) in the
// source folder. Each line "NAME X Y": NAME a file's name with or without its
// extension, X and Y from 0 to 31 in the 32 x 32 design's pixels; blank lines
// and lines starting with '#' are skipped.
struct HotSpotLine {
    std::string name;
    HotSpot hotSpot;
    int line = 0;
};
std::optional<std::vector<HotSpotLine>> readHotSpots(std::string_view text,
                                                     const std::string& fileName, KilnError& error);

// The roles of the folder `folder`. Of several scheme .inf files, `inf`
// chooses one (its name in the folder in any letter case, or a path to it);
// without it the first by name that names a cursor file decides, and the
// others are noted. Only plain files (or links to them) are read, each up to
// its bound: an entry of a name that would be read which is a pipe, a
// device, a socket, a folder or a broken link is passed over with a note.
// Errors: the folder missing or unreadable, an .inf naming a file the
// folder lacks (which role, which file), a damaged file (its name and
// fault), a bad hot spots line (with its start only), and a folder with no
// usable cursor at all. Names in errors and notes are shown as
// files/shown_name.h shows them; RoleCursor::file and ThemeSource::inf keep
// them as they are.
//
// Of a file's images other than the design, only those of `sizes` (the sizes
// the theme is made at) are decoded and kept; without `sizes`, those of every
// size from 1 to 256.
std::optional<ThemeSource> readThemeSource(const std::string& folder, KilnError& error,
                                           const std::string& inf = {});
std::optional<ThemeSource> readThemeSource(const std::string& folder, std::span<const int> sizes,
                                           KilnError& error, const std::string& inf = {});
