// The system clipboard as the editor uses it: a bitmap in, a bitmap out.
#pragma once

#include "surface/bitmap.h"

#include <optional>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Format 2: a bitmap (any image) is present.
    virtual bool hasBitmap() const = 0;
    virtual std::optional<Bitmap> getBitmap() const = 0;
    // Clears the clipboard and puts the bitmap on it; false when it cannot.
    virtual bool setBitmap(const Bitmap& b) = 0;
};
