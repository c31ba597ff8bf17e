// The editor's state: everything the main window owns, as plain fields, with
// no widget in sight. The procedures that act on it are free functions in the
// folder of their subsystem (PaintDown in image/, ResetTools and the selectors
// in tools/, PushUndo in history/, ...), each taking the Editor.
//
// The Editor talks to the outside through three seams it is given: Dialogs
// (questions and messages), Clipboard and Host (the window around it).
#pragma once

#include "app/links.h"
#include "codec/hot_spot.h"
#include "colours/colour_state.h"
#include "history/history.h"
#include "image/overlays.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/host.h"
#include "selection/selection_state.h"
#include "surface/surface.h"
#include "system/window_pointer.h"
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

    // Document
    std::string CurrentFile;
    bool ImageModified = false;
    std::string Caption;
    // The cell a cursor saved from the image clicks at; none after start-up,
    // New, capture and Open of a file without one. Drawn over the views,
    // never into the pixels; the history does not hold it.
    std::optional<HotSpot> CursorHotSpot;

    // Surfaces
    Surface picReal{32, 32, TransparentColor};        // the edit image
    Surface picContainer{321, 321, TransparentColor}; // the zoomed view
    Surface picReal16{16, 16, 0xC0C0C0};              // the 16 x 16 view
    Surface picBasic;                                 // the palette
    Surface picMask{32, 32, White};                   // read-back of the writer's mask
    Surface PicImage{32, 32, Black};                  // read-back of the writer's colours
    Colour frameColour = Black;                       // frame round the actual-size view

    // Overlays of the view
    ShapeOverlay Shape1;
    ShapeOverlay shRect;
    LineOverlay Line2;
    PictureOverlay picMove;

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

    // History and the toolbar's Undo and Redo buttons
    History history;
    bool undoButtonEnabled = false;
    bool redoButtonEnabled = false;

    // Where "temp.ico" lives; empty means no preview file is written.
    std::string programFolder;
    // The running program's executable, which the file associations name.
    std::string programPath;

    // The main window's own pointer and the Set as Cursor button
    WindowPointer pointer;
    bool CursorIsSet = false;
    std::string Command1Caption = "Set as Cursor";

    // The link labels
    LinkLabels links;

    // Set when the start-up checks end the program before the window shows:
    // the exit status.
    std::optional<int> EndAtStart;
};
