#include "iconfile/save_as.h"

#include "app/editor.h"
#include "codec/icon/icon_type.h"
#include "codec/kinds/output_kinds.h"
#include "codec/picture/picture_decoder.h"
#include "files/read.h"
#include "files/write.h"
#include "history/undo_commands.h"
#include "iconfile/live_preview.h"
#include "iconfile/read_back.h"
#include "iconfile/save_filter.h"
#include "iconfile/save_pages.h"
#include "image/page_current.h"
#include "image/paint_down.h"
#include "import/recent_files.h"
#include "platform/settings.h"

#include <QString>

#include <charconv>

namespace {

constexpr const char* CreatedName = "Created";

std::string lowerCase(const std::string& s) {
    return QString::fromStdString(s).toLower().toStdString();
}

// The stored filter index, or nothing when it is not a number: an unusable
// value is treated like a missing one rather than blocking every save.
std::optional<int> parseIndex(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

SaveOutcome fail(Editor& e, const KilnError& error) {
    e.dialogs.message({error.message(), app::Title, Buttons::Ok, MessageIcon::None});
    return SaveOutcome::Failed;
}

// The saved file as the picture loader reads it.
std::optional<Bitmap> loadSaved(const std::string& path, KilnError& error) {
    std::optional<DecodedPicture> picture = decodePictureFile(path, error);
    if (!picture)
        return std::nullopt;
    return std::move(picture->topLeft);
}

void nameDocument(Document& d, const std::string& path) {
    d.CurrentFile = path;
    d.Caption = captionFor(path);
}

// What Save As changes as soon as the dialog returns, kept so that a write
// that fails can put it back: the caption must not name a file that was never
// written, nor "SaveDir" a folder that could not be written to. Save changes
// no setting.
struct Naming {
    std::string currentFile, caption;
    std::optional<std::string> saveDir, saveIndex;
};

SaveOutcome failWrite(Editor& e, const Naming& before, const KilnError& error) {
    e.document.CurrentFile = before.currentFile;
    e.document.Caption = before.caption;
    if (before.saveDir)
        SaveSetting("SaveDir", *before.saveDir);
    if (before.saveIndex)
        SaveSetting("SaveIndex", *before.saveIndex);
    return fail(e, error);
}

// A cursor goes through the preview file and is then moved over the target,
// which is replaced only once the moved file is whole. With a hot spot it is
// the standard cursor; the repaint after the save writes the preview file
// again as the icon it always is.
std::optional<KilnError> writeCursor(Editor& e, const std::string& path, const Bitmap& source) {
    const std::string temp = PreviewPath(e.paths);
    if (temp.empty())
        return WriteIconType(path, source, IconType::Cursor, e.document.CursorHotSpot);
    if (auto error = fileio::removeFile(temp))
        return error;
    if (auto error = WriteIconType(temp, source, IconType::Cursor, e.document.CursorHotSpot))
        return error;
    e.host.processEvents();
    return fileio::moveFile(temp, path);
}

} // namespace

std::string DefaultSaveName(const std::string& currentFile, const std::string& caption) {
    // Only a caption that names the document offers its name (after New it
    // reads "[Untitled]" while CurrentFile still holds the last path). The
    // name itself comes from CurrentFile: brackets in it are just characters.
    if (currentFile.empty() || caption != captionFor(currentFile))
        return CreatedName;
    const std::string text = lowerCase(currentFile);
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return CreatedName;
    const std::size_t slash = text.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot only in a folder's name: the file has no extension to drop.
    if (dot < start)
        return text.substr(start);
    return text.substr(start, dot - start);
}

namespace {

// A one-image type holds the 32 x 32 page alone, without alpha: when the
// document has more, say what the save drops and let the user keep it
// (Cancel, the default). True when the user keeps it.
bool keepsPages(Editor& e, const char* title) {
    const std::string loss = oneImageLoss(wholePages(e));
    if (loss.empty())
        return false;
    return e.dialogs.message(oneImageQuestion(loss, title)) != Answer::Ok;
}

// Every page written at `path` in the set kind; the document named `path`
// before it is called. Nothing is reloaded: the set holds every page as the
// document does.
SaveOutcome writeEveryPage(Editor& e, const std::string& path, OutputKind kind,
                           const Naming& before) {
    const OutputKindSpec& spec = outputKind(kind);
    const OutputImages images = pageImages(wholePages(e), designHotSpot(e));
    e.host.processEvents();
    if (auto error = fileio::replaceFile(path, spec.write(images)))
        return failWrite(e, before, *error);
    e.document.FileType = kind == OutputKind::CursorSet ? IconType::Cursor : IconType::Icon24;
    e.document.KeepsEverySize = true;
    RememberRecentFile(path);
    e.document.ImageModified = false;
    e.host.redraw();
    return SaveOutcome::Saved;
}

// The file written at `path` in the type, then loaded back into the edit
// image, repainted and, for a 24-bit icon, read back and rewritten; the
// document named `path` before it is called. A write that fails puts the
// naming back as `before` holds it.
SaveOutcome writeDocument(Editor& e, const std::string& path, IconType type, const Naming& before) {
    // The 32 page is what the type holds: the others are dropped once the
    // file is there, and Undo brings them back.
    MakePageCurrent(e, DesignSide);
    const bool dropsPages = e.document.pages != designPages();
    const Bitmap source = e.surfaces.picReal.image();
    e.host.processEvents();
    if (type == IconType::Cursor) {
        if (auto error = writeCursor(e, path, source))
            return failWrite(e, before, *error);
        nameDocument(e.document, path);
    } else if (auto error = WriteIconType(path, source, type)) {
        return failWrite(e, before, *error);
    }
    // The file is there in its type, whatever the steps after the write do.
    e.document.FileType = type;
    e.document.KeepsEverySize = false;
    e.document.pages = designPages();
    RememberRecentFile(path);

    e.surfaces.picReal.setBackColor(TransparentColor);
    KilnError error;
    const std::optional<Bitmap> saved = loadSaved(path, error);
    if (!saved)
        return fail(e, error);
    e.host.processEvents();
    if (saved->width() > 32 || saved->height() > 32) {
        const Answer a =
            e.dialogs.message({"Image not in 32X32 pixel format. Do you wish to resize?",
                               "Image Size Test", Buttons::YesNo, MessageIcon::None});
        if (a != Answer::Yes)
            return SaveOutcome::Saved;
        e.surfaces.picReal.PaintPicture(*saved, 0, 0, 32, 32);
    } else {
        e.surfaces.picReal.setPicture(*saved);
    }

    PaintDown(e);
    // A type of fewer colours changes the image: that change is a step of its
    // own, so Undo returns to the image exactly as it was before the save.
    if (e.surfaces.picReal.image() != source || dropsPages)
        PushUndo(e);
    if (type == IconType::Icon24) {
        // The read-back is a step of the command: when it fails the command
        // ends with its error and the image stays marked unsaved. Only the
        // rewrite reports its own failures and lets the save complete.
        if (auto readBackError = ReadBack(e.readBack, path))
            return fail(e, *readBackError);
        Rewrite24BitIcon(e, path);
    }
    e.document.ImageModified = false;
    e.host.redraw();
    return SaveOutcome::Saved;
}

} // namespace

SaveOutcome mnuSave_Click(Editor& e) {
    FileDialogRequest request;
    // Index 0 and no folder: the dialog keeps what it was last given.
    request.filterIndex = 0;
    const std::string saveDir = GetSetting("SaveDir");
    const std::string saveIndex = GetSetting("SaveIndex");
    if (!saveDir.empty() && !saveIndex.empty()) {
        if (const std::optional<int> index = parseIndex(saveIndex)) {
            request.filterIndex = *index;
            request.initDir = saveDir;
        }
    }
    request.fileName = DefaultSaveName(e.document.CurrentFile, e.document.Caption);
    request.filter = SaveFilter;

    const std::optional<FileChoice> choice = e.dialogs.saveFile(request);
    if (!choice)
        return SaveOutcome::Cancelled;
    const std::optional<OutputKind> everySize = everySizeKindForFilterIndex(choice->filterIndex);
    if (!everySize && keepsPages(e, "Save As"))
        return SaveOutcome::Cancelled;
    const std::string& path = choice->path;
    const Naming before{e.document.CurrentFile, e.document.Caption, saveDir, saveIndex};
    const std::size_t slash = path.rfind('/');
    SaveSetting("SaveDir", slash == std::string::npos ? "" : path.substr(0, slash + 1));
    SaveSetting("SaveIndex", std::to_string(choice->filterIndex));
    const std::optional<IconType> type = iconTypeForFilterIndex(choice->filterIndex);
    nameDocument(e.document, path);
    if (everySize)
        return writeEveryPage(e, path, *everySize, before);
    if (!type)
        return failWrite(
            e, before,
            {error_code::InvalidProcedureCall, "Invalid procedure call or argument: no file type " +
                                                   std::to_string(choice->filterIndex)});
    return writeDocument(e, path, *type, before);
}

SaveOutcome mnuSaveCurrent_Click(Editor& e) {
    const Document& d = e.document;
    if (d.CurrentFile.empty() || !d.FileType)
        return mnuSave_Click(e);
    const std::string path = d.CurrentFile;
    const Naming before{d.CurrentFile, d.Caption, {}, {}};
    if (savesEveryPage(e))
        return writeEveryPage(
            e, path, *d.FileType == IconType::Cursor ? OutputKind::CursorSet : OutputKind::IconSet,
            before);
    return writeDocument(e, path, *d.FileType, before);
}

bool PromptSaveChanges(Editor& e) {
    if (!e.document.ImageModified)
        return true;
    const Answer a = e.dialogs.message(
        {"Save Current Edited Icon?", "Save As", Buttons::YesNo, MessageIcon::None});
    if (a == Answer::No)
        return true;
    // The user asked to keep the work (Yes) or closed the question (Escape):
    // the calling command replaces the image only once it is saved.
    return a == Answer::Yes && mnuSave_Click(e) == SaveOutcome::Saved;
}
