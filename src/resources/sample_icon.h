// The built-in sample icon shown at start-up: a little brick kiln with a fire
// in its mouth, on TransparentColor.
#pragma once

#include "surface/bitmap.h"

Bitmap sampleIcon();
