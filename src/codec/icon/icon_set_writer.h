// Icon and cursor sets: one file holding the design at several sizes, as
// Windows and the desktops pick the size they draw. Unlike the single-image
// layouts of icon_writer.h these follow the published layout to the letter:
//
//   directory   reserved 0, type 1 (icon) or 2 (cursor), count
//   entries     16 bytes each: width and height (0 for 256), colour count 0,
//               reserved 0, then planes 1 and bit count 32 for an icon, the
//               hot spot's x and y for a cursor; the image's length and offset
//   images      in entry order, each either
//               - a 40-byte bitmap header (width n, height 2 n, planes 1,
//                 32 bits, image size = the rows' bytes), n rows of BGRA
//                 bottom-up, then n mask rows bottom-up, 1 bit a pixel padded
//                 to 32 bits; a transparent pixel has mask bit 1 and BGRA
//                 0, 0, 0, 0, an opaque one mask bit 0 and alpha 255; a
//                 picture with an alpha of its own (masked_picture.h) is
//                 written as it is, every pixel its colour and its alpha
//                 (those of alpha 0 too), mask bit 1 where alpha is below
//                 128; or
//               - a PNG (png_encoder.h): always for 256, on request for others.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/picture/masked_picture.h"
#include "files/bytes.h"
#include "platform/error.h"
#include "platform/output_kind.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

struct SetImage {
    MaskedPicture picture; // square, 1 to 256 pixels a side
    HotSpot hotSpot;       // a cursor's; inside the picture
    bool png = false;
};

// The file for the images in their order (1 to 65535 of them): of resource
// type 2 for OutputKind::CursorSet, 1 (an icon) for any other kind.
Bytes iconSetBytes(std::span<const SetImage> images, OutputKind kind);

// The design (set_scaling.h) at each size in order, its hot spot scaled with
// it; the 256 x 256 image as a PNG, the others as bitmaps.
std::vector<SetImage> designSet(const Bitmap& design, std::span<const int> sizes,
                                HotSpot hotSpot = {});
// The same for a 32 x 32 picture with its own transparency (scaledPicture):
// its alpha goes to every size.
std::vector<SetImage> designSet(const MaskedPicture& design, std::span<const int> sizes,
                                HotSpot hotSpot = {});
