// The primary screen as Qt reports it, for the start-up checks.
#pragma once

#include "platform/screen.h"

// Size in device pixels (Qt's logical size times the device pixel ratio) and
// the depth in bits per pixel; all zero when there is no screen.
ScreenInfo primaryScreenInfo();
