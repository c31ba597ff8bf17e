// Icons of our own drawing for files whose icon no other source gives: a
// document, a folder and a program, 32 x 32 over TransparentColor. They keep
// the icon of any file independent of the desktop's icon theme.
#pragma once

#include "surface/bitmap.h"

enum class FallbackIcon { Document, Folder, Program };

Bitmap fallbackIcon(FallbackIcon which);
// "document", "folder" or "program"
const char* fallbackIconName(FallbackIcon which);
