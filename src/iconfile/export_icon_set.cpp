#include "iconfile/export_icon_set.h"

#include "app/editor.h"
#include "codec/icon_set_writer.h"
#include "codec/xcursor_writer.h"
#include "files/write.h"
#include "iconfile/export_set.h"
#include "iconfile/save_as.h"
#include "platform/settings.h"

namespace {

std::optional<KilnError> writeSet(const std::string& path, const Bitmap& design,
                                  const IconSetChoice& choice, HotSpot hotSpot) {
    switch (choice.kind) {
    case SetFileKind::Cursor:
        return WriteIconSet(path, design, choice.sizes, SetKind::Cursor, hotSpot);
    case SetFileKind::XCursor:
        return fileio::replaceFile(path, xcursorSetBytes(design, choice.sizes, hotSpot));
    case SetFileKind::Icon:
        break;
    }
    return WriteIconSet(path, design, choice.sizes, SetKind::Icon);
}

} // namespace

void mnuExportIconSet_Click(Editor& e) {
    const Bitmap design = e.surfaces.picReal.image();
    const std::optional<IconSetChoice> choice =
        e.dialogs.chooseIconSet(exportSetRequest(e.document, design));
    if (!choice || choice->sizes.empty())
        return;
    rememberExportChoice(*choice);

    FileDialogRequest request;
    request.filter = exportSetFilter(choice->kind);
    request.initDir = GetSetting("ExportSetDir");
    request.fileName = exportSetFileName(
        DefaultSaveName(e.document.CurrentFile, e.document.Caption), choice->kind);
    const std::optional<FileChoice> file = e.dialogs.saveFile(request);
    if (!file)
        return;

    const Hourglass busy(e.host);
    if (const std::optional<KilnError> error =
            writeSet(file->path, design, *choice, exportHotSpot(e.document))) {
        e.dialogs.message({error->message(), app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    // Only a folder that took the file is offered next time.
    const std::size_t slash = file->path.rfind('/');
    if (slash != std::string::npos)
        SaveSetting("ExportSetDir", file->path.substr(0, slash + 1));
}
