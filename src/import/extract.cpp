/*
 * Puts the icon that IconOfFile finds for a file into picReal and records it as a history state.
 * Both entry points look the icon up before they touch the edit image or the history, so a failed
 * lookup only shows its message. GetLargeIcon then draws over the document as it stands, while
 * mnuExtract_Click first clears history, tools and pages.
 */
#include "import/extract.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/page_current.h"
#include "image/paint_down.h"
#include "import/dialog_memory.h"
#include "import/file_icon.h"
#include "tools/selectors.h"

namespace {

constexpr DialogKeys ExtractKeys{"ExtractDir", "ExtractIndex"};

void showError(Dialogs& dialogs, const KilnError& error) {
    dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
}

// The file's icon, with the hourglass up while it is looked for.
std::optional<FileIcon> lookUp(Host& host, const std::string& path, KilnError& error) {
    // Scoped to this function, so the hourglass is gone before a caller shows an error message.
    const Hourglass busy(host);
    return IconOfFile(path, error);
}

void drawIcon(Editor& e, const FileIcon& icon) {
    e.surfaces.picReal.setBackColor(TransparentColor);
    e.surfaces.picReal.setPicture(icon.image);
    PaintDown(e);
    e.host.redraw();
}

} // namespace

bool GetLargeIcon(Editor& e) {
    KilnError error;
    const std::optional<FileIcon> icon = lookUp(e.host, e.document.CurrentFile, error);
    if (!icon) {
        showError(e.dialogs, error);
        return false;
    }
    drawIcon(e, *icon);
    // Recorded after drawIcon, so that the state holds the new icon.
    PushUndo(e);
    e.undoButtons.undoButtonEnabled = false;
    e.document.Caption = captionFor(e.document.CurrentFile);
    return true;
}

void mnuExtract_Click(Editor& e) {
    const std::optional<FileChoice> choice = ChooseFileToOpen(e, ExtractKeys, ExtractFilter);
    if (!choice)
        return;

    KilnError error;
    const std::optional<FileIcon> icon = lookUp(e.host, choice->path, error);
    if (!icon) {
        showError(e.dialogs, error);
        return;
    }
    ClearHistory(e);
    ResetTools(e);
    // Must come before drawIcon: it brings picReal back to 32 x 32, the icon's size, but leaves
    // the pixels to be set there.
    ResetToDesignPage(e);
    e.document.KeepsEverySize = false;
    e.document.CursorHotSpot.reset(); // a file's icon has none
    // CurrentFile names the file the icon came from, which Save never writes.
    e.document.FileType.reset();
    drawIcon(e, *icon);
    PushUndo(e);
    e.undoButtons.undoButtonEnabled = false;
    e.document.CurrentFile = choice->path;
    e.document.Caption = captionFor(e.document.CurrentFile);
    ChooseDraw(e);
    // Cleared last, so that none of the steps above can leave the fresh icon marked as modified.
    e.document.ImageModified = false;
}
