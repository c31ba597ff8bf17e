#include "import/extract.h"

#include "app/editor.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "import/dialog_memory.h"
#include "import/file_icon.h"
#include "tools/selectors.h"

namespace {

constexpr DialogKeys ExtractKeys{"ExtractDir", "ExtractIndex"};

void showError(Editor& e, const KilnError& error) {
    e.dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
}

// The file's icon, with the hourglass up while it is looked for.
std::optional<FileIcon> lookUp(Editor& e, const std::string& path, KilnError& error) {
    const Hourglass busy(e.host);
    return IconOfFile(path, error);
}

void drawIcon(Editor& e, const FileIcon& icon) {
    e.picReal.setBackColor(TransparentColor);
    e.picReal.setPicture(icon.image);
    PaintDown(e);
    e.host.redraw();
}

} // namespace

bool GetLargeIcon(Editor& e) {
    KilnError error;
    const std::optional<FileIcon> icon = lookUp(e, e.CurrentFile, error);
    if (!icon) {
        showError(e, error);
        return false;
    }
    drawIcon(e, *icon);
    PushUndo(e);
    e.undoButtonEnabled = false;
    e.Caption = captionFor(e.CurrentFile);
    return true;
}

void mnuExtract_Click(Editor& e) {
    const std::optional<FileChoice> choice = ChooseFileToOpen(e, ExtractKeys, ExtractFilter);
    if (!choice)
        return;

    KilnError error;
    const std::optional<FileIcon> icon = lookUp(e, choice->path, error);
    if (!icon) {
        showError(e, error);
        return;
    }
    ClearHistory(e);
    ResetTools(e);
    e.CursorHotSpot.reset(); // a file's icon has none
    drawIcon(e, *icon);
    PushUndo(e);
    e.undoButtonEnabled = false;
    e.CurrentFile = choice->path;
    e.Caption = captionFor(e.CurrentFile);
    ChooseDraw(e);
    e.ImageModified = false;
}
