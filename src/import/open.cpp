/*
 * Loads a chosen or named file into the edit image and makes it the current document. Both
 * commands end in openFile, which decodes the file first and resets the editor only once a picture
 * is there. The name, caption and file type follow after the image is in place.
 */
#include "import/open.h"

#include "app/editor.h"
#include "files/read.h"
#include "history/undo_commands.h"
#include "iconfile/save_as.h"
#include "image/page_current.h"
#include "image/paint_down.h"
#include "import/dialog_memory.h"
#include "import/file_pages.h"
#include "import/picture_loader.h"
#include "import/recent_files.h"
#include "import/sandbox_warning.h"
#include "tools/selectors.h"

namespace {

constexpr DialogKeys OpenKeys{"OpenDir", "OpenIndex"};

void showError(Editor& e, const KilnError& error) {
    e.dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
}

// The file loaded into the edit image once the command knows its name.
void openFile(Editor& e, const std::string& path) {
    if (const auto refusal = fileio::refuseSpecialFile(path)) {
        showError(e, *refusal);
        return;
    }
    KilnError error;
    std::optional<LoadedPicture> picture;
    {
        // The block ends the life of busy before an error or the sandbox warning is shown.
        const Hourglass busy(e.host);
        picture = LoadPictureWithHotSpot(path, error);
        if (picture) {
            ClearHistory(e);
            ResetTools(e);
            ResetToDesignPage(e);
            // A cursor's hot spot comes with it; any other file has none.
            e.document.CursorHotSpot = picture->hotSpot;
            e.surfaces.picReal.setBackColor(TransparentColor);
            e.surfaces.picReal.setPicture(picture->picture);
            // Cleared first because AddFilePages may return early without setting it, which would
            // leave the previous document's value. That call also compares the file with picReal,
            // so it must come after setPicture.
            e.document.KeepsEverySize = false;
            if (picture->fileType)
                AddFilePages(e, path);
            PaintDown(e);
            e.host.redraw();
        }
    }
    if (!picture) {
        showError(e, error);
        return;
    }
    e.document.CurrentFile = path;
    e.document.Caption = captionFor(e.document.CurrentFile);
    e.document.FileType = picture->fileType;
    ChooseDraw(e);
    // The history was emptied above, so this push makes the loaded picture its first state.
    // ImageModified is cleared after it, since a file just loaded has nothing to save.
    PushUndo(e);
    e.document.ImageModified = false;
    RememberRecentFile(path);
    TellSandboxWarning(e, picture->sandboxWarning);
}

} // namespace

void mnuOpen_Click(Editor& e) {
    if (const std::optional<FileChoice> choice = ChooseFileToOpen(e, OpenKeys, OpenFilter))
        openFile(e, choice->path);
}

void OpenFileByName(Editor& e, const std::string& path) {
    // A false answer stops here, before the file is even looked at.
    if (PromptSaveChanges(e))
        openFile(e, path);
}
