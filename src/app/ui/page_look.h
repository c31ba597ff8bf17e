// A page as the previews and the page strip show it: its pixels over the
// transparent grey (TransparentColor), blended by their alpha, as the edit
// image shows a transparent pixel.
#pragma once

#include "codec/picture/masked_picture.h"
#include "surface/bitmap.h"

Bitmap shownPage(const MaskedPicture& page);
