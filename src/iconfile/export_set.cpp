/*
 * Prepares the icon set export's two dialogs and keeps its choices between runs. What differs
 * between kinds, such as default sizes, filter, setting key and stored value, is read from the
 * kind's offer in the output kinds table. Sizes and kind pass through the settings store as text,
 * and stored text that doesn't fit falls back to defaults.
 */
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

// Dereferences exportSet unchecked, so `kind` must be one that has an offer, as those listed by
// exportSetKinds() are used here.
const ExportSetOffer& offerOf(OutputKind kind) {
    return *outputKind(kind).exportSet;
}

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

std::vector<int> defaultExportSizes(OutputKind kind) {
    const std::span<const int> sizes = offerOf(kind).defaultSizes;
    return {sizes.begin(), sizes.end()};
}

std::vector<int> rememberedExportSizes(OutputKind kind) {
    std::string fault;
    const std::optional<std::vector<int>> stored =
        parseSetSizes(GetSetting(offerOf(kind).sizesKey), fault);
    // A list edited by hand to sizes the dialog has no box for would check
    // nothing it could show: the defaults serve instead.
    if (!stored || stored->empty() || !std::all_of(stored->begin(), stored->end(), offered))
        return defaultExportSizes(kind);
    std::vector<int> sizes = *stored;
    // Stored order isn't trusted to be ascending: "48,16" comes back as 16, 48.
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

OutputKind rememberedExportKind() {
    const std::string stored = GetSetting("ExportSetKind");
    for (const OutputKind kind : exportSetKinds())
        if (stored == offerOf(kind).settingValue)
            return kind;
    // Reached when nothing is stored or the text matches no offered kind.
    return OutputKind::IconSet;
}

void rememberExportChoice(const IconSetChoice& choice) {
    // Joined with commas and no spaces, the first size without one: 16 and 32 become "16,32",
    // which rememberedExportSizes parses back.
    std::string list;
    for (const int size : choice.sizes)
        list += (list.empty() ? "" : ",") + std::to_string(size);
    SaveSetting("ExportSetKind", offerOf(choice.kind).settingValue);
    // Each kind has its own sizes key, so exporting a cursor set leaves the icon set's remembered
    // sizes alone.
    SaveSetting(offerOf(choice.kind).sizesKey, list);
}

HotSpot exportHotSpot(const Document& d) {
    // The same fallback feeds the dialog's numbers, its note and the written set, so the three
    // agree.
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
    // Sizes are filled in for every offered kind, not only the remembered one, so the request
    // holds a list for whichever kind is picked.
    for (const OutputKind kind : exportSetKinds())
        r.checked[kind] = rememberedExportSizes(kind);
    return r;
}

std::string exportSetFilter(OutputKind kind) {
    return offerOf(kind).filter;
}

std::string exportSetExtension(OutputKind kind) {
    return outputKind(kind).extension;
}

FileDialogRequest exportSetSaveRequest(const Document& d, OutputKind kind) {
    const std::string base = DefaultSaveName(d.CurrentFile, d.Caption);
    const std::string extension = exportSetExtension(kind);
    const std::string folder = documentFolder(d);
    FileDialogRequest r;
    r.title = "Export Icon Set";
    r.filter = exportSetFilter(kind);
    // The document's folder comes first; the stored one serves only when documentFolder finds
    // none.
    r.initDir = folder.empty() ? GetSetting("ExportSetDir") : folder;
    // Without an extension the bare base could be the document itself: base "pic" in "/a/" for the
    // document "/a/pic" becomes "pic-set". With an extension, "-set" is always added.
    r.fileName = extension.empty() ? notTheDocument(d, folder, base, base + "-set")
                                   : base + "-set" + extension;
    // The suffix is given without its dot, ".ico" as "ico"; the empty case is tested first because
    // substr(1) throws on an empty string.
    r.defaultSuffix = extension.empty() ? "" : extension.substr(1);
    return r;
}
