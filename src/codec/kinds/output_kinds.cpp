/*
 * Holds a constant table of output kinds, one row each, and answers questions about them by
 * searching it in row order: by kind, save type, name or path, and for the lists the dialogs show.
 * A caller picks a row, makes its images with designImages and passes them to the row's writer.
 * The writers are thin adapters with one shared signature, so the table can hold them as plain
 * function pointers. Row order is part of the behaviour, since searches take the first match and
 * the dialog lists follow it.
 */
#include "codec/kinds/output_kinds.h"

#include "codec/picture/masked_picture.h"
#include "codec/picture/png_encoder.h"
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "codec/xcursor/xcursor_writer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// A save type's file of the one image: savedFileBytes, whose cursor is the
// standard cursor only with a hot spot given.
template <IconType Type> Bytes saveTypeBytes(const OutputImages& o) {
    // Needs at least one image; designImages gives exactly one when no sizes are asked for.
    const SetImage& image = o.images.front();
    return savedFileBytes(keyedPicture(image.picture), Type,
                          o.hotSpotGiven ? std::optional(image.hotSpot) : std::nullopt);
}

template <OutputKind Kind> Bytes setBytes(const OutputImages& o) {
    return iconSetBytes(o.images, Kind);
}

// Each image is filed under the side of its own picture, in the order given. hotSpotGiven is not
// consulted: the hot spot is written as it stands in the image.
Bytes xcursorFileBytes(const OutputImages& o) {
    std::vector<XCursorImage> images;
    images.reserve(o.images.size());
    for (const SetImage& image : o.images)
        images.push_back({image.picture.side(), image.picture, image.hotSpot, 0});
    return xcursorImagesBytes(images);
}

// Writes the first image alone, so several sizes take one call each, with that size's image in
// front.
Bytes pngBytes(const OutputImages& o) {
    return encodePng(o.images.front().picture);
}

// The offers below hold spans into these arrays, so the arrays must keep static storage.
constexpr std::array IconSetSizes{16, 24, 32, 48, 64, 256};
constexpr std::array CursorSetSizes{32, 48, 64, 96, 128};
constexpr std::array XCursorSizes{24, 32, 48, 64, 96};

constexpr ExportSetOffer IconSetOffer{"icon",
                                      "ExportSetIconSizes",
                                      IconSetSizes,
                                      "Icon files (*.ico)|*.ico",
                                      "Windows &icon (.ico)",
                                      "optIcon"};
constexpr ExportSetOffer CursorSetOffer{"cursor",
                                        "ExportSetCursorSizes",
                                        CursorSetSizes,
                                        "Cursor files (*.cur)|*.cur",
                                        "Windows &cursor (.cur)",
                                        "optCursor"};
constexpr ExportSetOffer XCursorOffer{"xcursor",    "ExportSetXCursorSizes",
                                      XCursorSizes, "X cursor files (*)|*",
                                      "&X cursor",  "optXCursor"};

using enum OutputKind;
using S = OutputSizes;

// The first matching row wins, so Icon24 must stay ahead of the other named .ico rows for
// outputKindForPath to return it. The row count is written out: one row too many does not compile,
// one too few leaves an empty row at the end.
constexpr std::array<OutputKindSpec, 9> Kinds{{
    {Icon24, "ico24", ".ico", IconType::Icon24, "24-bit Icon (*.ico)|*.ico", false, S::One, IconSet,
     false, nullptr, saveTypeBytes<IconType::Icon24>, nullptr},
    {Icon256, "ico8", ".ico", IconType::Icon256, "256 Color Icon (*.ico)|*.ico", false, S::One,
     std::nullopt, false, nullptr, saveTypeBytes<IconType::Icon256>, nullptr},
    {Icon16, "ico4", ".ico", IconType::Icon16, "16 Color Icon (*.ico)|*.ico", false, S::One,
     std::nullopt, false, nullptr, saveTypeBytes<IconType::Icon16>, nullptr},
    {Monochrome, "ico1", ".ico", IconType::Monochrome, "Monochrome Icon (*.ico)|*.ico", false,
     S::One, std::nullopt, false, nullptr, saveTypeBytes<IconType::Monochrome>, nullptr},
    {Cursor, "cur", ".cur", IconType::Cursor, "Cursor (*.cur)|*.cur", true, S::One, CursorSet,
     false, nullptr, saveTypeBytes<IconType::Cursor>, nullptr},
    {IconSet, nullptr, ".ico", std::nullopt, nullptr, false, S::OneFile, IconSet, false,
     &IconSetOffer, setBytes<IconSet>, "Icon with every size (*.ico)|*.ico"},
    {CursorSet, nullptr, ".cur", std::nullopt, nullptr, true, S::OneFile, CursorSet, false,
     &CursorSetOffer, setBytes<CursorSet>, "Cursor with every size (*.cur)|*.cur"},
    {XCursor, "xcursor", "", std::nullopt, "X Cursor (*)|*", true, S::OneFile, XCursor, true,
     &XCursorOffer, xcursorFileBytes, nullptr},
    {Png, "png", ".png", std::nullopt, "PNG pictures (*.png)|*.png", false, S::FilePerSize, Png,
     false, nullptr, pngBytes, nullptr},
}};

bool endsWithNoCase(const std::string& s, std::string_view end) {
    // The length test comes first, because stepping back further than the string is long would
    // leave it.
    return s.size() >= end.size() &&
           std::equal(end.begin(), end.end(), s.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          // tolower is defined for unsigned char values, and a char of a non-ASCII
                          // path may be negative.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::span<const OutputKindSpec> outputKinds() {
    return Kinds;
}

// The kind must have a row in the table: a reference cannot say "none".
const OutputKindSpec& outputKind(OutputKind kind) {
    return *std::find_if(Kinds.begin(), Kinds.end(),
                         [&](const OutputKindSpec& k) { return k.kind == kind; });
}

// Rows without a save type hold nothing and so equal no type; IconType::Cursor finds Cursor, not
// CursorSet.
const OutputKindSpec& outputKind(IconType type) {
    return *std::find_if(Kinds.begin(), Kinds.end(),
                         [&](const OutputKindSpec& k) { return k.saveType == type; });
}

const OutputKindSpec* outputKindNamed(std::string_view name) {
    // The null test must come first, as a string_view cannot be compared with a null name. The
    // match is exact, letter case included.
    const auto row = std::find_if(Kinds.begin(), Kinds.end(), [&](const OutputKindSpec& k) {
        return k.name != nullptr && name == k.name;
    });
    return row == Kinds.end() ? nullptr : &*row;
}

const OutputKindSpec* outputKindForPath(const std::string& path) {
    // The empty extension of an X cursor would match every path, so it is passed over. "A.ICO"
    // fits several rows and gives Icon24, the first.
    const auto row = std::find_if(Kinds.begin(), Kinds.end(), [&](const OutputKindSpec& k) {
        return k.name != nullptr && *k.extension != '\0' && endsWithNoCase(path, k.extension);
    });
    return row == Kinds.end() ? nullptr : &*row;
}

std::vector<OutputKind> exportSetKinds() {
    std::vector<OutputKind> kinds;
    for (const OutputKindSpec& k : Kinds)
        if (k.exportSet != nullptr)
            kinds.push_back(k.kind);
    return kinds;
}

namespace {

// The save dialog's entries in order: the save types', then every size's.
std::vector<std::pair<const OutputKindSpec*, const char*>> saveDialogEntries() {
    // Two passes keep the every-size entries behind the save types whatever the row order: five
    // save types, then IconSet and CursorSet, seven entries in all.
    std::vector<std::pair<const OutputKindSpec*, const char*>> entries;
    for (const OutputKindSpec& k : Kinds)
        if (k.saveType)
            entries.emplace_back(&k, k.filter);
    for (const OutputKindSpec& k : Kinds)
        if (k.everySizeFilter != nullptr)
            entries.emplace_back(&k, k.everySizeFilter);
    return entries;
}

} // namespace

std::string saveDialogFilter() {
    // Each entry is already "text|pattern", so one more bar between entries makes the flat list.
    // An entry's place here is the index saveDialogKind takes.
    std::string filter;
    for (const auto& [kind, entry] : saveDialogEntries())
        filter += (filter.empty() ? "" : "|") + std::string(entry);
    return filter;
}

const OutputKindSpec* saveDialogKind(int index) {
    const auto entries = saveDialogEntries();
    if (index < 1 || static_cast<std::size_t>(index) > entries.size())
        return nullptr;
    // Index 6 is entries[5], the icon with every size. The pointer is into the static table, so it
    // outlives the local list.
    return entries[static_cast<std::size_t>(index) - 1].first;
}

OutputImages designImages(const Bitmap& design, std::span<const int> sizes,
                          std::optional<HotSpot> hotSpot) {
    return designImages(maskedDesign(design), sizes, hotSpot);
}

OutputImages designImages(const MaskedPicture& design, std::span<const int> sizes,
                          std::optional<HotSpot> hotSpot) {
    const HotSpot h = hotSpot.value_or(HotSpot{});
    // With no sizes the design goes out once, unscaled, with (0, 0) standing in for a missing hot
    // spot.
    if (sizes.empty())
        return {{SetImage{design, h, false}}, hotSpot.has_value()};
    // A missing hot spot picks the other designSet overload, and the flag tells the writer that
    // none was given, which (0, 0) alone could not.
    return {hotSpot ? designSet(design, sizes, *hotSpot) : designSet(design, sizes),
            hotSpot.has_value()};
}
