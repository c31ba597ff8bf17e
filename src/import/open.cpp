#include "import/open.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "import/dialog_memory.h"
#include "import/picture_loader.h"
#include "tools/selectors.h"

namespace {
constexpr DialogKeys OpenKeys{"OpenDir", "OpenIndex"};
} // namespace

void mnuOpen_Click(Editor& e) {
    const std::optional<FileChoice> choice = ChooseFileToOpen(e, OpenKeys, OpenFilter);
    if (!choice)
        return;

    KilnError error;
    std::optional<LoadedPicture> picture;
    {
        const Hourglass busy(e.host);
        picture = LoadPictureWithHotSpot(choice->path, error);
        if (picture) {
            ClearHistory(e);
            ResetTools(e);
            // A cursor's hot spot comes with it; any other file has none.
            e.document.CursorHotSpot = picture->hotSpot;
            e.surfaces.picReal.setBackColor(TransparentColor);
            e.surfaces.picReal.setPicture(picture->picture);
            PaintDown(e);
            e.host.redraw();
        }
    }
    if (!picture) {
        e.dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
        return;
    }
    e.document.CurrentFile = choice->path;
    e.document.Caption = captionFor(e.document.CurrentFile);
    e.document.FileType = picture->fileType;
    ChooseDraw(e);
    PushUndo(e);
    e.document.ImageModified = false;
}
