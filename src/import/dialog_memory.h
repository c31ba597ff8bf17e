// The folder and the filter that the Open and Extract dialogs remember in the
// settings store, each under its pair of keys ("OpenDir" and "OpenIndex",
// "ExtractDir" and "ExtractIndex"), and the dialog that both commands start
// with.
#pragma once

#include "platform/dialogs.h"

#include <optional>
#include <string>

struct Editor;

struct DialogKeys {
    const char* dir;
    const char* index;
};

// A request with the stored folder and filter index when both are stored and
// the index is a number; otherwise with neither (filter index 0: the dialog
// keeps what it was last given).
FileDialogRequest rememberedRequest(const DialogKeys& keys, const std::string& filter);

// Stores the chosen path's folder, with its trailing separator, and the
// filter index.
void rememberChoice(const DialogKeys& keys, const FileChoice& choice);

// The start of Open and Extract: unsaved work offered for saving
// (PromptSaveChanges), then the open dialog with the remembered folder and
// filter; the choice is remembered. Nothing when PromptSaveChanges holds the
// command back or the dialog is cancelled.
std::optional<FileChoice> ChooseFileToOpen(Editor& e, const DialogKeys& keys,
                                           const std::string& filter);
