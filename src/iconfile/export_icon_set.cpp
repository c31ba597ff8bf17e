#include "iconfile/export_icon_set.h"

#include "app/editor.h"
#include "codec/kinds/output_kinds.h"
#include "files/write.h"
#include "iconfile/export_names.h"
#include "iconfile/export_set.h"
#include "iconfile/save_pages.h"
#include "image/page_current.h"
#include "platform/settings.h"

namespace {

// A size the artist drew by hand is written as drawn, with its own hot spot
// where it has one; the others are made from the design.
void useDrawnPages(OutputImages& images, const PageSet& whole) {
    for (SetImage& image : images.images) {
        const Page* page = findPage(whole, image.picture.side());
        if (page == nullptr || page->followsDesign || page->side == DesignSide)
            continue;
        image.picture = *page->picture;
        if (page->hotSpot)
            image.hotSpot = *page->hotSpot;
    }
}

// The set in the kind's writer; an icon set takes no hot spot.
std::optional<KilnError> writeSet(const std::string& path, const MaskedPicture& design,
                                  const PageSet& whole, const IconSetChoice& choice,
                                  HotSpot hotSpot) {
    const OutputKindSpec& kind = outputKind(choice.kind);
    OutputImages images =
        designImages(design, choice.sizes, kind.hotSpot ? std::optional(hotSpot) : std::nullopt);
    useDrawnPages(images, whole);
    return fileio::replaceFile(path, kind.write(images));
}

} // namespace

void mnuExportIconSet_Click(Editor& e) {
    const Bitmap design = designImage(e);
    // The set's hot spot is the 32 page's, whichever page is current.
    Document document = e.document;
    document.CursorHotSpot = designHotSpot(e);
    const std::optional<IconSetChoice> choice =
        e.dialogs.chooseIconSet(exportSetRequest(document, design));
    if (!choice || choice->sizes.empty())
        return;
    rememberExportChoice(*choice);

    const FileDialogRequest request = exportSetSaveRequest(document, choice->kind);
    const std::optional<FileChoice> file = e.dialogs.saveFile(request);
    if (!file)
        return;
    const std::optional<std::string> path =
        exportPath(e, *file, exportSetExtension(choice->kind), request.title);
    if (!path)
        return;

    const Hourglass busy(e.host);
    if (const std::optional<KilnError> error =
            writeSet(*path, designPicture(e), wholePages(e), *choice, exportHotSpot(document))) {
        e.dialogs.message({error->message(), app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    // Only a folder that took the file is offered next time.
    if (const std::string folder = folderOf(*path); !folder.empty())
        SaveSetting("ExportSetDir", folder);
}
