// The kinds of file written, one row each: what kilnconv, Save As, Export Icon
// Set, Export X Cursor, Export Picture and kilntheme know of a kind (its
// names, extension, filters, settings, sizes, hot spot) and the one function
// that writes it. Adding a kind is adding a row.
#pragma once

#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "files/bytes.h"
#include "platform/output_kind.h"
#include "surface/bitmap.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What every writer makes its file of: the picture at each size of the file
// (one image for a kind of one size), each with its hot spot in its own
// pixels, and whether a hot spot was given at all: a cursor given none keeps
// the editor's own cursor layout (cursor_writer.h).
struct OutputImages {
    std::vector<SetImage> images;
    bool hotSpotGiven = false;
};

using OutputWriter = Bytes (*)(const OutputImages& images);

// How many sizes a file of the kind holds.
enum class OutputSizes {
    One,         // the 32 x 32 design
    OneFile,     // any number, in one file
    FilePerSize, // one file a size
};

// File > "Export Icon Set...": what it says of a kind it offers and what it
// remembers of it.
struct ExportSetOffer {
    const char* settingValue; // of "ExportSetKind"
    const char* sizesKey;     // the sizes last chosen, "16,32,48"
    std::span<const int> defaultSizes;
    const char* filter;     // the save dialog's
    const char* choiceText; // the dialog's radio button
    const char* choiceName; // and its object name
};

struct OutputKindSpec {
    OutputKind kind;
    // kilnconv's --type; null for a kind it reaches only with --sizes.
    const char* name;
    // The file's extension (".ico"); empty for an X cursor, as cursor
    // themes hold them.
    const char* extension;
    // The save type: Save As's and Save's kinds; nothing for the others.
    std::optional<IconType> saveType;
    // The filter of the save dialog that writes the kind alone (Save As's
    // entry, Export X Cursor's, Export Picture's); null where none does.
    const char* filter;
    bool hotSpot; // the file holds a hot spot that may be given
    OutputSizes sizes;
    // The kind written when sizes are asked for (kilnconv --sizes): itself
    // for a kind of several sizes, the set for the 24-bit icon and the
    // cursor; nothing for a kind with no sizes.
    std::optional<OutputKind> withSizes;
    bool frames;                     // an animated cursor makes an animation, not its first frame
    const ExportSetOffer* exportSet; // null for a kind Export Icon Set does not offer
    OutputWriter write;
    // The save dialog's entry that writes every page of the document in the
    // kind, listed after the save types'; null for a kind Save As does not
    // offer so.
    const char* everySizeFilter = nullptr;
};

// Every kind, the save types first in their order.
std::span<const OutputKindSpec> outputKinds();
const OutputKindSpec& outputKind(OutputKind kind);
// The kind of kilnconv's --type name; null for none.
const OutputKindSpec* outputKindNamed(std::string_view name);
// The kind a kilnconv output path's extension names (in any letter case):
// .ico the 24-bit icon, .cur the cursor, .png a PNG; null for others.
const OutputKindSpec* outputKindForPath(const std::string& path);
// The row of a save type.
const OutputKindSpec& outputKind(IconType type);

// The kinds Export Icon Set offers, in the dialog's order.
std::vector<OutputKind> exportSetKinds();
// The save dialog's filter list: the save types' entries in their order, then
// the every-size entries in theirs.
std::string saveDialogFilter();
// The kind of the save dialog's entry at a 1-based index; null outside it.
const OutputKindSpec* saveDialogKind(int index);

// The design as a writer takes it: at each of the sizes in order (scaled as
// set_scaling.h scales it, the 256 x 256 image a PNG), or alone at 32 x 32
// when there are none, the hot spot scaled with it ((0, 0) when none is
// given).
OutputImages designImages(const Bitmap& design, std::span<const int> sizes,
                          std::optional<HotSpot> hotSpot);
// The same for a 32 x 32 picture with its own transparency, for the kinds
// of 32-bit images (a set, an X cursor, PNG): its alpha, or its mask, goes to
// every size, and no opaque pixel is transparent for its colour.
OutputImages designImages(const MaskedPicture& design, std::span<const int> sizes,
                          std::optional<HotSpot> hotSpot);
