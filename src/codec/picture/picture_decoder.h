// Picture decoding by content: icons and cursors, animated cursors (the
// first step's frame), BMP, PNG, JPEG, GIF and metafiles.
//
// Only the top-left corner of a picture is ever used (the editor places a
// picture at the top-left of its 32 x 32 image and clips it), so a decoder
// keeps just the rows and columns that land there and stops reading once they
// are done where the format allows. Memory therefore stays small whatever the
// picture's size; the natural size is still reported.
//
// Transparent pixels (an icon's mask, alpha below 128, a GIF's transparent
// index) come back as TransparentColor.
//
// Bounds: a picture wider or taller than MaxPictureSide, or with more than
// MaxPicturePixels in all, is refused from its header, before anything of its
// size is allocated, always with the same text: "the picture is too large (more
// than 16384 pixels a side or 134217728 pixels in all)". Icon and cursor files
// keep the icon reader's own bound (MaxIconDimension). Files are read through
// the decoder's own reads, never whole, except icons and animated cursors
// (animated_cursor.h, whose every frame must read), which are read whole up
// to MaxIconFileBytes, and metafiles, read whole up to MaxMetafileFileBytes and
// drawn by a helper process (metafile_renderer.h).
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/kinds/input_formats.h"
#include "codec/picture/decoded_picture.h"
#include "codec/picture/picture_limits.h"
#include "platform/error.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Decodes a picture held in memory. `name` names it in error texts
// ("Error # 481 - Invalid picture: <name>: <fault>"). `keep` is at most
// MaxPictureSide.
std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes,
                                            const std::string& name, KilnError& error,
                                            int keep = KeptSide);

// Reads and decodes a file (53 when it does not exist, 70/75/76 when it cannot
// be read, 57 when reading fails part-way, 481 when it is no picture the
// editor reads).
std::optional<DecodedPicture> decodePictureFile(const std::string& path, KilnError& error,
                                                int keep = KeptSide);
// The same for a file already open as `source`, named `name`.
std::optional<DecodedPicture> decodePictureSource(const ByteSource& source, const std::string& name,
                                                  KilnError& error, int keep = KeptSide);
// The same for a source whose format is already recognised (input_formats.h).
std::optional<DecodedPicture> decodeRecognised(const ByteSource& source, PictureFormat format,
                                               const std::string& name, KilnError& error,
                                               int keep = KeptSide);
