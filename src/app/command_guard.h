// Running a command so that no failure can end the program. Whatever a
// command throws (std::bad_alloc from a huge picture, an error that escaped
// its own handling) is shown as "Error # <number> - <description>", and the
// image, the history and the document are left as they were before it.
//
// Every place where a command starts goes through runCommand: the window's
// menus, toolbar, keys and timer, the pointer events of the views, the close
// sequence and the command line at start-up.
#pragma once

#include "platform/error.h" // OutOfMemory and InternalError

#include <functional>

struct Editor;

// Runs `command` and returns whether it completed. When it throws: the edit
// image, the history (with the Undo and Redo buttons), CurrentFile, the
// caption, ImageModified and the hot spot go back to what they were before it; any gesture
// in progress is dropped and the tool in force is chosen again, which also
// drops a selection or floating picture the command may have left half-made
// and repaints the view; then the error is shown (a cancelled file dialog,
// error 32755, ends it silently). The snapshot costs two 32 x 32 copies and a
// mark in the history's journal, so every pointer move can afford it.
bool runCommand(Editor& e, const std::function<void()>& command);
