/*
 * Exports the edit image as a PNG: the save dialog's request is built from the document and the
 * stored folder, the answer becomes a path, and the encoded bytes replace the file there. The
 * folder is stored last, once the write has succeeded, and is where the next request starts.
 */
#include "iconfile/export_picture.h"

#include "app/editor.h"
#include "codec/kinds/output_kinds.h"
#include "codec/picture/masked_picture.h"
#include "codec/picture/png_encoder.h"
#include "files/write.h"
#include "iconfile/export_names.h"
#include "iconfile/save_as.h"
#include "platform/settings.h"

namespace {

constexpr const char* FolderKey = "ExportPictureDir";

} // namespace

FileDialogRequest exportPictureSaveRequest(const Document& d) {
    const std::string base = DefaultSaveName(d.CurrentFile, d.Caption);
    const std::string remembered = GetSetting(FolderKey);
    FileDialogRequest r;
    r.title = "Export Picture";
    r.filter = outputKind(OutputKind::Png).filter;
    // The remembered folder wins over the document's; the icon set's save dialog prefers them the
    // other way round.
    r.initDir = remembered.empty() ? documentFolder(d) : remembered;
    // Needs initDir set first, since the clash is judged on folder plus name: with base "pic" in
    // "/a/", a document "/a/pic.png" is offered "pic-32.png".
    r.fileName = notTheDocument(d, r.initDir, base + ".png", base + "-32.png");
    r.defaultSuffix = "png";
    return r;
}

void mnuExportPicture_Click(Editor& e) {
    const FileDialogRequest request = exportPictureSaveRequest(e.document);
    const std::optional<FileChoice> file = e.dialogs.saveFile(request);
    if (!file)
        return;
    // An empty result means the user refused to replace an existing file, so the export ends like
    // a cancel.
    const std::optional<std::string> path = exportPath(e, *file, ".png", request.title);
    if (!path)
        return;

    const Hourglass busy(e.host);
    const Bytes png = encodePng(maskedPicture(e.surfaces.picReal.image()));
    if (const std::optional<KilnError> error = fileio::replaceFile(*path, png)) {
        e.dialogs.message({error->message(), app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    // Only a folder that took the file is offered next time.
    if (const std::string folder = folderOf(*path); !folder.empty())
        SaveSetting(FolderKey, folder);
}
