// The main window's life: Initialize and Load at start-up, New, and the close
// sequence shared by the close box and Exit.
#pragma once

#include <string>

struct Editor;

// Palette, surfaces, pick state.
void Initialize(Editor& e);
// Label7's caption, the screen checks, then the initial image, first history
// state, caption, the command line, the Draw tool. `commandLine` is the
// argument text after the program's name. When the checks end the program,
// Load stops there with Editor::EndAtStart set.
void Load(Editor& e, const std::string& commandLine);
void mnuNew_Click(Editor& e);

// The close sequence. Returns true when the window may close. With unsaved
// changes it asks "Do you wish to save current image?"; Cancel keeps the
// window, and so does Yes followed by a save that did not happen. When the
// close goes ahead while a pixel pick is pending, the waiting command is ended.
bool QueryUnload(Editor& e);
// Exit: the close sequence, then the end of the program unless it was refused.
void mnuExit_Click(Editor& e);

// The name in the caption after New (captionFor is in app/editor.h).
constexpr const char* UntitledCaption = "Untitled";
