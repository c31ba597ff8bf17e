// Save As, Save and the unsaved-changes prompt, through the Dialogs seam and
// the settings store ("SaveDir", "SaveIndex").
//
// Save As asks for a path and a type, remembers them, makes the path the
// current document, writes the file (a cursor through the preview file, then
// moved; with a hot spot set, the standard cursor that carries it), loads the
// saved file back into the edit image so the editor shows what was stored,
// repaints, and for a 24-bit icon runs the second pass. The one-image types
// hold the 32 x 32 page alone: when the document has other pages or alpha,
// Save As first says what it drops (save_pages.h, Cancel the default) and,
// once the file is written, drops it as a step Undo takes back. "Icon with
// every size" and "Cursor with every size" write every page, nothing
// reloaded. Failures show
// "Error # <number> - <description>" and leave ImageModified set; a write that
// fails also puts CurrentFile, the caption, "SaveDir" and "SaveIndex" back as
// they were, so none of them names a file never written.
#pragma once

#include <string>

struct Editor;

enum class SaveOutcome { Saved, Cancelled, Failed };

// The File menu's Save As. Saved when the file was written (also when the
// user then declines to resize an oversized reload). The file becomes the
// first of the recent files and the chosen type the document's FileType.
SaveOutcome mnuSave_Click(Editor& e);

// The File menu's Save: CurrentFile written again in the document's FileType,
// the rest as Save As does for that type once its dialog has returned (the
// writer, the hot spot, the reload, the 24-bit second pass, the messages; a
// write that fails leaves the file as it was and ImageModified set). A
// document that saves every page (savesEveryPage: several pages, alpha, or
// opened from or saved as a file of every size) is written with every page,
// as a cursor set when FileType is Cursor, else as an icon set. Without a file or a type (start-up,
// New, an extracted icon, a picture of another format) it is Save As.
SaveOutcome mnuSaveCurrent_Click(Editor& e);

// Offers to save when the image has unsaved changes ("Save Current Edited
// Icon?", Yes and No). Returns whether the calling command (New, Open,
// Extract) may go on and replace the image: after No or a completed save, not
// after a save that was cancelled or failed, nor when the question was closed
// (Escape), so unsaved work is never lost.
bool PromptSaveChanges(Editor& e);

// The name the save dialog offers: the lower-case file name, without folder
// and extension, of CurrentFile when the caption names it; otherwise
// "Created".
std::string DefaultSaveName(const std::string& currentFile, const std::string& caption);
