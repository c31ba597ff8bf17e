// The Clipboard seam over the system clipboard.
#pragma once

#include "platform/clipboard.h"

class QtClipboard : public Clipboard {
public:
    bool hasBitmap() const override;
    std::optional<Bitmap> getBitmap() const override;
    bool setBitmap(const Bitmap& b) override;
};
