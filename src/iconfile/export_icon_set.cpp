#include "iconfile/export_icon_set.h"

#include "app/editor.h"
#include "codec/kinds/output_kinds.h"
#include "files/write.h"
#include "iconfile/export_names.h"
#include "iconfile/export_set.h"
#include "platform/settings.h"

namespace {

// The set in the kind's writer; an icon set takes no hot spot.
std::optional<KilnError> writeSet(const std::string& path, const Bitmap& design,
                                  const IconSetChoice& choice, HotSpot hotSpot) {
    const OutputKindSpec& kind = outputKind(choice.kind);
    return fileio::replaceFile(
        path, kind.write(designImages(design, choice.sizes,
                                      kind.hotSpot ? std::optional(hotSpot) : std::nullopt)));
}

} // namespace

void mnuExportIconSet_Click(Editor& e) {
    const Bitmap design = e.surfaces.picReal.image();
    const std::optional<IconSetChoice> choice =
        e.dialogs.chooseIconSet(exportSetRequest(e.document, design));
    if (!choice || choice->sizes.empty())
        return;
    rememberExportChoice(*choice);

    const FileDialogRequest request = exportSetSaveRequest(e.document, choice->kind);
    const std::optional<FileChoice> file = e.dialogs.saveFile(request);
    if (!file)
        return;
    const std::optional<std::string> path =
        exportPath(e, *file, exportSetExtension(choice->kind), request.title);
    if (!path)
        return;

    const Hourglass busy(e.host);
    if (const std::optional<KilnError> error =
            writeSet(*path, design, *choice, exportHotSpot(e.document))) {
        e.dialogs.message({error->message(), app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    // Only a folder that took the file is offered next time.
    if (const std::string folder = folderOf(*path); !folder.empty())
        SaveSetting("ExportSetDir", folder);
}
