#include "resources/tool_pictures.h"

Bitmap toolbarPicture(int) { return Bitmap(16, 16, TransparentColor); }

CursorPicture cursorPicture(ViewCursor) { return {Bitmap(32, 32, TransparentColor), 0, 0}; }
