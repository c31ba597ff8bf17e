// The editor's state: everything the main window owns, grouped by subsystem in
// plain records, with no widget in sight. The procedures that act on it are free functions in the
// folder of their subsystem (PaintDown in image/, ResetTools and the selectors
// in tools/, PushUndo in history/, ...), each taking the Editor.
//
// The Editor talks to the outside through three seams it is given: Dialogs
// (questions and messages), Clipboard and Host (the window around it).
#pragma once

#include "app/links.h"
#include "colours/colour_state.h"
#include "history/history.h"
#include "iconfile/read_back_surfaces.h"
#include "image/document.h"
#include "image/overlays.h"
#include "image/surfaces.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "platform/program_paths.h"
#include "selection/selection_state.h"
#include "system/cursor_try_out.h"
#include "tools/tool_state.h"

#include <optional>
#include <string>

namespace app {
constexpr const char* Title = "Pixelkiln";
constexpr int Major = 3;
constexpr int Minor = 0;
// "Pixelkiln 3.0"
std::string titleAndVersion();
} // namespace app

// The caption naming a document: "Pixelkiln 3.0 [<currentFile>]".
std::string captionFor(const std::string& currentFile);

struct Editor {
    Editor(Dialogs& d, Clipboard& c, Host& h);

    Dialogs& dialogs;
    Clipboard& clipboard;
    Host& host;

    Document document;
    Surfaces surfaces;
    Overlays overlays;
    ReadBackSurfaces readBack;

    // Colours
    ColourSlots colours;
    ReadOuts readOuts;
    PixelPick pick;
    bool pickAbandoned = false; // the window closed while a pick was pending

    // Tools
    ToolFlags tools;
    GestureState gesture;
    ViewCursor viewCursor = ViewCursor::Default;

    // Selection and paste
    SelectionState selection;
    PasteState paste;

    History history;
    UndoButtons undoButtons;

    ProgramPaths paths;
    CursorTryOut cursorTryOut;

    // The link labels
    LinkLabels links;

    // The metafile helper's word that it drew without part of its sandbox has
    // been shown (import/sandbox_warning.h): once a session.
    bool metafileSandboxWarned = false;

    // Set when the start-up checks end the program before the window shows:
    // the exit status.
    std::optional<int> EndAtStart;
};
