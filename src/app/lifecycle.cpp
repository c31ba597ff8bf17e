#include "app/lifecycle.h"

#include "app/command_guard.h"
#include "app/editor.h"
#include "app/environment_checks.h"
#include "app/links.h"
#include "colours/palette.h"
#include "files/read.h"
#include "history/undo_commands.h"
#include "iconfile/live_preview.h"
#include "iconfile/long_path.h"
#include "iconfile/save_as.h"
#include "image/page_current.h"
#include "image/paint_down.h"
#include "image/view_geometry.h"
#include "import/extract.h"
#include "import/file_pages.h"
#include "import/picture_loader.h"
#include "import/recent_files.h"
#include "import/sandbox_warning.h"
#include "resources/sample_icon.h"
#include "tools/selectors.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The first letter of each blank-separated word upper case, all others lower.
std::string properCase(const std::string& s) {
    std::string r = lower(s);
    bool wordStart = true;
    for (char& c : r) {
        if (wordStart)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == ' ';
    }
    return r;
}

// A relative path names a file in the current folder; the long-name lookup
// needs the whole path.
std::string fromCurrentFolder(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path here = std::filesystem::current_path(failed);
    if (path.empty() || path.front() == '/' || failed)
        return path;
    return (here / path).lexically_normal().string();
}

// The names that go to the picture loader: the classic picture extensions,
// and the .png, .jpeg and .wmf files that users name too.
bool namesPicture(const std::string& path) {
    const std::string name = lower(path);
    auto endsWith = [&](const std::string& end) {
        return name.size() >= end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    const std::string ext = name.size() >= 3 ? name.substr(name.size() - 3) : "";
    return ext == "ico" || ext == "cur" || ext == "bmp" || ext == "gif" || ext == "jpg" ||
           endsWith(".png") || endsWith(".jpeg") || endsWith(".wmf");
}

// A desktop entry's "kilnedit /open %f" started from a menu, with no file,
// arrives as a bare "/open": that names no file, as an empty line does.
bool namesAFile(const std::string& commandLine) {
    const std::size_t end = commandLine.find_last_not_of(' ');
    return end != std::string::npos && lower(commandLine.substr(0, end + 1)) != "/open";
}

void openCommandLineFile(Editor& e, const std::string& commandLine) {
    e.document.CurrentFile = commandLine;
    if (lower(commandLine.substr(0, 6)) == "/open ")
        e.document.CurrentFile = properCase(commandLine.substr(6));
    e.document.CurrentFile = fromCurrentFolder(e.document.CurrentFile);
    // A file that does not exist has no long form (its last name comes back
    // empty); keep the name as given so the loader can say what is missing.
    const std::string longName = LongFileName(e.document.CurrentFile);
    if (!longName.empty() && longName.back() != '/' && longName.back() != '\\')
        e.document.CurrentFile = longName;
    e.document.Caption = captionFor(e.document.CurrentFile);

    // Opening a pipe would wait for a writer before the window ever shows.
    if (const auto refusal = fileio::refuseSpecialFile(e.document.CurrentFile)) {
        e.dialogs.message({refusal->message(), app::Title, Buttons::Ok, MessageIcon::Exclamation});
        e.document.CurrentFile.clear();
        e.document.Caption = app::titleAndVersion();
        return;
    }
    if (!namesPicture(e.document.CurrentFile)) {
        // Programs, documents and the rest show the icon of the file.
        if (!GetLargeIcon(e)) {
            e.document.CurrentFile.clear();
            e.document.Caption = app::titleAndVersion();
        }
        return;
    }
    KilnError error;
    std::optional<LoadedPicture> loaded;
    {
        const Hourglass busy(e.host);
        e.surfaces.picReal.setBackColor(TransparentColor);
        loaded = LoadPictureWithHotSpot(e.document.CurrentFile, error);
        if (loaded) {
            e.document.CursorHotSpot = loaded->hotSpot;
            e.document.FileType = loaded->fileType;
            e.surfaces.picReal.setPicture(loaded->picture);
            if (loaded->fileType)
                AddFilePages(e, e.document.CurrentFile);
            PaintDown(e);
            ClearHistory(e);
            PushUndo(e);
            e.host.redraw();
        }
    }
    if (!loaded) {
        // The sample icon stays and the caption names no document.
        e.dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::Exclamation});
        e.document.CurrentFile.clear();
        e.document.Caption = app::titleAndVersion();
        return;
    }
    e.document.Caption = captionFor(e.document.CurrentFile);
    RememberRecentFile(e.document.CurrentFile);
    TellSandboxWarning(e, loaded->sandboxWarning);
}

} // namespace

void Initialize(Editor& e) {
    e.pick.PickedColor.reset();
    e.surfaces.picReal = Surface(32, 32, TransparentColor);
    e.surfaces.picContainer = Surface(view::sizeFor(32), view::sizeFor(32), TransparentColor);
    e.surfaces.picBasic = palette::drawPalette();
}

void Load(Editor& e, const std::string& commandLine) {
    GetRandomDonate(e.links.Label7);
    if (!CheckDisplay(e))
        return; // the program ends before the window shows
    e.colours.picTransparent = TransparentColor;
    e.surfaces.picReal.setBackColor(TransparentColor);
    e.surfaces.picContainer.setBackColor(TransparentColor);
    e.surfaces.picReal.setPicture(sampleIcon());
    PaintDown(e);
    e.host.redraw();
    PushUndo(e);
    e.document.Caption = app::titleAndVersion();
    if (namesAFile(commandLine))
        runCommand(e, [&] { openCommandLineFile(e, commandLine); });
    ChooseDraw(e);
    e.document.ImageModified = false;
}

void mnuNew_Click(Editor& e) {
    if (!PromptSaveChanges(e))
        return; // the unsaved work stays until it is saved or given up
    ClearHistory(e);
    ResetTools(e);
    ResetToDesignPage(e);
    e.document.CursorHotSpot.reset();
    // Save asks for a name, whatever CurrentFile still holds.
    e.document.FileType.reset();
    e.document.KeepsEverySize = false;
    e.surfaces.picReal.setPicture(Bitmap());
    e.surfaces.picReal16.setPicture(Bitmap());
    e.surfaces.picContainer.setPicture(Bitmap());
    e.surfaces.picContainer.Cls();
    e.surfaces.picReal.setBackColor(TransparentColor);
    e.surfaces.picContainer.setBackColor(TransparentColor);
    e.document.Caption = captionFor(UntitledCaption);
    e.host.redraw();
    ChooseDraw(e);
    PushUndo(e);
    e.document.ImageModified = false;
}

bool QueryUnload(Editor& e) {
    bool proceed = true;
    if (e.document.ImageModified) {
        const Answer a = e.dialogs.message({"Do you wish to save current image?", "File Not Saved",
                                            Buttons::YesNoCancel, MessageIcon::Question});
        if (a == Answer::Cancel)
            proceed = false;
        else if (a == Answer::Yes)
            proceed = mnuSave_Click(e) == SaveOutcome::Saved;
    }
    DeleteTemp(e.paths);
    if (proceed && e.pick.PixelPickPending)
        e.pickAbandoned = true;
    return proceed;
}

void mnuExit_Click(Editor& e) {
    if (QueryUnload(e))
        e.host.quit();
}
