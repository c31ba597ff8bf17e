// The main window's own pointer and the Set as Cursor button that tries the
// image out as that pointer.
#pragma once

#include "system/window_pointer.h"

#include <string>

struct CursorTryOut {
    WindowPointer pointer;
    bool CursorIsSet = false;
    std::string Command1Caption = "Set as Cursor";
};
