// The converter behind kilnconv: a picture placed as the editor's Open places
// it, written as the editor's Save As writes the chosen type.
#pragma once

#include "codec/icon/icon_type.h"
#include "codec/kinds/output_kinds.h"
#include "codec/picture/picture_decoder.h"
#include "platform/error.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The edit image the editor makes of a picture: 32 x 32 of TransparentColor
// with the picture's top-left corner at (0, 0), clipped.
Bitmap placedPicture(const DecodedPicture& picture);
// The same place for the picture with its own transparency
// (DecodedPicture::masked): its alpha, or its mask, kept, every opaque pixel
// opaque whatever its colour, the pixels it does not cover transparent.
MaskedPicture placedImage(const DecodedPicture& picture);

// One input of a batch that failed, with its index among the inputs.
struct BatchFailure {
    std::size_t input;
    KilnError error;
};

// What a conversion writes: a file of the kind (output_kinds.h). The hot spot
// makes a cursor the standard cursor (cursor_writer.h); an X cursor without
// one clicks at (0, 0).
//
// The save types (ico24, ico8, ico4, ico1, cur) write the picture as the
// editor's design, TransparentColor transparent and alpha cut at 128; the
// kinds of 32-bit images (the sets, the X cursor, PNG) carry the picture's
// own alpha, or its mask, into every image, and an opaque pixel stays opaque
// whatever its colour.
//
// The sizes are those of a kind of several sizes: an icon set or a cursor
// set (icon_set_writer.h; a cursor set's hot spot (0, 0) when it has none), a
// multi-size X cursor, one PNG a size. The hot spot is given in the 32 x 32
// design's pixels and scaled with each image.
//
// With fit, the whole picture is scaled to each size (to 32 without sizes)
// by fit_picture.h instead of its top-left 32 x 32 being kept; a cursor's own
// hot spot, unless another is given, is fitted with it.
//
// An animated cursor (.ani) becomes an animation for a kind that takes
// frames, the X cursor: every frame at each size (animated_xcursor.h); for
// any other kind it is a picture like any other: the frame of its first step.
//
// A PNG picture (png_encoder.h) is 8-bit RGBA with the picture's own alpha
// (without one, every transparent pixel alpha 0). It holds the 32 x 32 image, or with sizes one
// image a size, each in a file of its own (pngSizePath), scaled as a set scales the design
// (set_scaling.h); with fit, the whole picture fitted to each. A PNG has no
// hot spot.
struct ConvertTarget {
    OutputKind kind = OutputKind::Icon24;
    std::optional<HotSpot> hotSpot;
    std::vector<int> sizes;
    bool fit = false;
};

// What a conversion has to tell besides its errors, for the caller to say
// once: the metafile helper's lines for the layers of its sandbox it drew
// without (DecodedPicture::sandboxWarning), the first a conversion met.
struct ConvertNotes {
    std::string sandboxWarning;
};

// ".png" in any letter case ends the name.
bool isPngName(const std::string& path);
// The file of one size of a PNG conversion: OUTPUT without a final ".png",
// then "-N.png" ("icons/logo.png" at 16: "icons/logo-16.png").
std::string pngSizePath(const std::string& output, int size);

// One file that a conversion writes.
struct ConvertedFile {
    std::string path;
    Bytes bytes;
};

// The files the target makes of the picture in `input` for the output path
// `output`: one, at `output`, or for a PNG with sizes one a size, at
// pngSizePath(output, size) in the order of the sizes. `notes`, when given,
// gets what the conversion has to tell.
std::optional<std::vector<ConvertedFile>>
convertedFiles(const std::string& input, const std::string& output, const ConvertTarget& target,
               KilnError& error, ConvertNotes* notes = nullptr);

// The bytes of the target for the picture in the file `input` (for a PNG
// with sizes, those of its first size).
std::optional<Bytes> convertedBytes(const std::string& input, const ConvertTarget& target,
                                    KilnError& error, ConvertNotes* notes = nullptr);
// Writes the files of convertedFiles, each replacing an existing file only
// once the new one is whole; the files of a PNG's sizes are written together
// with one flush and none is left half-written.
std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        const ConvertTarget& target, ConvertNotes* notes = nullptr);
// The batch output takes the kind's extension: none for an X cursor, as in
// cursor themes; a PNG's ".png" names one file a size with sizes (pngSizePath).
std::string batchOutputPath(const std::string& outDir, const std::string& input,
                            const ConvertTarget& target);
std::vector<BatchFailure> ConvertBatch(const std::vector<std::string>& inputs,
                                       const std::string& outDir, const ConvertTarget& target,
                                       ConvertNotes* notes = nullptr);

// The bytes of the type for the picture in the file `input`.
std::optional<Bytes> convertedBytes(const std::string& input, IconType type, KilnError& error);

// Loads `input` and writes it to `output` in the type, replacing an existing
// file only once the new one is whole.
std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        IconType type);

// The output for an input in a batch: the folder, the input's name without
// folder and last extension, and the kind's extension.
std::string batchOutputPath(const std::string& outDir, const std::string& input, IconType type);

// Converts every input into `outDir` under batchOutputPath. A failing input
// is reported and the others still convert; so is an input whose output an
// earlier input has already written. The outputs are written beside their
// targets, made durable with one flush of the file system and then renamed
// over their targets, so the batch costs one flush, not one per file.
std::vector<BatchFailure> ConvertBatch(const std::vector<std::string>& inputs,
                                       const std::string& outDir, IconType type);
