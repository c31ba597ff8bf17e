// The hidden surfaces that a saved icon is read back into (read_back.h).
#pragma once

#include "surface/surface.h"

struct ReadBackSurfaces {
    Surface picMask{32, 32, White};  // the writer's mask
    Surface PicImage{32, 32, Black}; // the writer's colours
};
