// The Clipboard seam over the system clipboard (QGuiApplication::clipboard()).
//
// Copy and Cut put the pixels as an opaque image, which other programs take
// in any of the formats Qt offers for it (PNG, BMP, ...). Paste takes any
// image; besides RGB(197,197,197), a pixel that is less than half opaque
// counts as transparent, because pictures copied from other programs carry
// their transparency as alpha.
#pragma once

#include "platform/clipboard.h"

#include <QImage>

class QtClipboard : public Clipboard {
public:
    bool hasBitmap() const override;
    std::optional<Bitmap> getBitmap() const override;
    // False when there is no clipboard, or when the image cannot be read back
    // from it right after it was put there (another owner kept it).
    bool setBitmap(const Bitmap& b) override;
};

// The image put on the clipboard: the bitmap's colours, fully opaque.
QImage clipboardImage(const Bitmap& b);
// Any image from the clipboard: alpha below half becomes TransparentColor,
// every other pixel keeps its (unpremultiplied) colour and loses its alpha.
Bitmap bitmapFromClipboardImage(const QImage& image);
