// The second pass of the writer as the editor runs it: the file just written
// is read back into the hidden surfaces picMask and PicImage, and rewritten
// from them in the plain 24-bit layout. The rewrite goes through
// fileio::replaceFile like every write of a file the user chose, so a failure
// part-way leaves the file as it was.
#pragma once

#include "codec/icon/icon_format.h"
#include "iconfile/read_back_surfaces.h"
#include "platform/error.h"

#include <optional>
#include <string>

struct Editor;
struct IconImage;

// Reads the icon at `path` with our own reader: its mask alone into picMask
// (white where transparent) and its colour image alone into PicImage, both
// 32 x 32 and drawn at (0, 0).
std::optional<KilnError> ReadBack(ReadBackSurfaces& readBack, const std::string& path);
// The same from a file held in memory.
std::optional<KilnError> ReadBackBytes(ReadBackSurfaces& readBack, ByteView file,
                                       const std::string& name);
// The same from an icon already read.
void ReadBackIcon(ReadBackSurfaces& r, const IconImage& icon);

// Rewrites the first 3262 bytes of the file at `path` from PicImage and
// picMask (putSecondPass), keeping its length and the bytes after them; a file
// that already holds those bytes is left alone. Reports its own failures in a
// warning box titled "Pixelkiln - Error" and returns whether it succeeded; the
// caller goes on either way.
bool Rewrite24BitIcon(Editor& e, const std::string& path);

// The whole second pass of a saved 24-bit icon: ReadBack, then
// Rewrite24BitIcon; a failed read-back is reported in the same warning box.
bool ReadBackAndRewrite(Editor& e, const std::string& path);
