#include "iconfile/export_set.h"

#include "codec/picture/masked_picture.h"
#include "codec/scale/set_sizes.h"
#include "iconfile/export_names.h"
#include "iconfile/save_as.h"
#include "image/document.h"
#include "platform/settings.h"

#include <algorithm>

namespace {

constexpr HotSpot Centre{DesignSide / 2, DesignSide / 2};

const char* sizesKey(SetFileKind kind) {
    switch (kind) {
    case SetFileKind::Cursor:
        return "ExportSetCursorSizes";
    case SetFileKind::XCursor:
        return "ExportSetXCursorSizes";
    case SetFileKind::Icon:
        break;
    }
    return "ExportSetIconSizes";
}

constexpr std::array<const char*, SetFileKinds> KindNames{"icon", "cursor", "xcursor"};

bool offered(int size) {
    return std::find(ExportSetSizes.begin(), ExportSetSizes.end(), size) != ExportSetSizes.end();
}

} // namespace

std::vector<SetSizeOption> exportSetOptions() {
    std::vector<SetSizeOption> options;
    for (const int size : ExportSetSizes) {
        const std::string side = std::to_string(size);
        options.push_back(
            {size, side + " x " + side + (exactSetSize(size) ? " (exact)" : " (not exact)")});
    }
    return options;
}

std::vector<int> defaultExportSizes(SetFileKind kind) {
    switch (kind) {
    case SetFileKind::Cursor:
        return {32, 48, 64, 96, 128};
    case SetFileKind::XCursor:
        return {24, 32, 48, 64, 96};
    case SetFileKind::Icon:
        break;
    }
    return {16, 24, 32, 48, 64, 256};
}

std::vector<int> rememberedExportSizes(SetFileKind kind) {
    std::string fault;
    const std::optional<std::vector<int>> stored = parseSetSizes(GetSetting(sizesKey(kind)), fault);
    // A list edited by hand to sizes the dialog has no box for would check
    // nothing it could show: the defaults serve instead.
    if (!stored || stored->empty() || !std::all_of(stored->begin(), stored->end(), offered))
        return defaultExportSizes(kind);
    std::vector<int> sizes = *stored;
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

SetFileKind rememberedExportKind() {
    const std::string stored = GetSetting("ExportSetKind");
    for (int k = 0; k < SetFileKinds; ++k)
        if (stored == KindNames[static_cast<std::size_t>(k)])
            return static_cast<SetFileKind>(k);
    return SetFileKind::Icon;
}

void rememberExportChoice(const IconSetChoice& choice) {
    std::string list;
    for (const int size : choice.sizes)
        list += (list.empty() ? "" : ",") + std::to_string(size);
    SaveSetting("ExportSetKind", KindNames[static_cast<std::size_t>(choice.kind)]);
    SaveSetting(sizesKey(choice.kind), list);
}

HotSpot exportHotSpot(const Document& d) {
    return d.CursorHotSpot.value_or(Centre);
}

std::string exportHotSpotNote(const Document& d) {
    const HotSpot h = exportHotSpot(d);
    const std::string at = "(" + std::to_string(h.x) + ", " + std::to_string(h.y) + ")";
    if (!d.CursorHotSpot)
        return "No hot spot is set: the cursor's hot spot is the centre, " + at + ".";
    return "The cursor's hot spot is " + at + ", scaled with each size.";
}

IconSetRequest exportSetRequest(const Document& d, const Bitmap& design) {
    IconSetRequest r;
    r.design = design;
    const HotSpot h = exportHotSpot(d);
    r.hotSpotX = h.x;
    r.hotSpotY = h.y;
    r.hotSpotNote = exportHotSpotNote(d);
    r.kind = rememberedExportKind();
    r.options = exportSetOptions();
    for (int k = 0; k < SetFileKinds; ++k)
        r.checked[static_cast<std::size_t>(k)] = rememberedExportSizes(static_cast<SetFileKind>(k));
    return r;
}

std::string exportSetFilter(SetFileKind kind) {
    switch (kind) {
    case SetFileKind::Cursor:
        return "Cursor files (*.cur)|*.cur";
    case SetFileKind::XCursor:
        return "X cursor files (*)|*";
    case SetFileKind::Icon:
        break;
    }
    return "Icon files (*.ico)|*.ico";
}

std::string exportSetExtension(SetFileKind kind) {
    switch (kind) {
    case SetFileKind::Cursor:
        return ".cur";
    case SetFileKind::XCursor:
        return "";
    case SetFileKind::Icon:
        break;
    }
    return ".ico";
}

FileDialogRequest exportSetSaveRequest(const Document& d, SetFileKind kind) {
    const std::string base = DefaultSaveName(d.CurrentFile, d.Caption);
    const std::string extension = exportSetExtension(kind);
    const std::string folder = documentFolder(d);
    FileDialogRequest r;
    r.title = "Export Icon Set";
    r.filter = exportSetFilter(kind);
    r.initDir = folder.empty() ? GetSetting("ExportSetDir") : folder;
    r.fileName = extension.empty() ? notTheDocument(d, folder, base, base + "-set")
                                   : base + "-set" + extension;
    r.defaultSuffix = extension.empty() ? "" : extension.substr(1);
    return r;
}
