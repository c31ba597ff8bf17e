/*
 * Builds the program's title and caption strings, and binds a new Editor to its three seams with
 * the bare title as its first caption.
 */
#include "app/editor.h"

#include "colours/palette.h"

namespace app {
std::string titleAndVersion() {
    return std::string(Title) + " " + std::to_string(Major) + "." + std::to_string(Minor);
}
} // namespace app

std::string captionFor(const std::string& currentFile) {
    return app::titleAndVersion() + " [" + currentFile + "]";
}

Editor::Editor(Dialogs& d, Clipboard& c, Host& h) : dialogs(d), clipboard(c), host(h) {
    document.Caption = app::titleAndVersion();
}
