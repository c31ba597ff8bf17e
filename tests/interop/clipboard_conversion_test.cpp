// QtClipboard in process: what we put on the clipboard and how any image that
// arrives there becomes a bitmap. Runs on the offscreen platform.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

namespace {

// A 3 x 1 bitmap with one ordinary colour, one TransparentColor and one white pixel goes through
// clipboardImage. The result must have no alpha channel at all, so transparency survives only as
// the grey 197, 197, 197.
TEST(QtClipboardConversion, CopiedImageIsOpaqueWithTheExactColours) {
    Bitmap b(3, 1);
    b.at(0, 0) = RGB(1, 2, 3);
    b.at(1, 0) = TransparentColor; // stays grey: other programs see what we see
    b.at(2, 0) = White;
    const QImage img = clipboardImage(b);
    ASSERT_EQ(img.size(), QSize(3, 1));
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(img.pixel(1, 0), qRgb(197, 197, 197));
    EXPECT_EQ(img.pixel(2, 0), qRgb(255, 255, 255));
}

struct AlphaCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    std::string name;
    QRgb pixel; // non-premultiplied
    Colour expected;
};

class QtClipboardAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(QtClipboardAlpha, PastedPixel) {
    // ARGB32 stores colour and alpha apart, so the case's colour arrives unchanged even at alpha
    // 0; a premultiplied format would lose it.
    QImage img(1, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, GetParam().pixel);
    EXPECT_EQ(bitmapFromClipboardImage(img).at(0, 0), GetParam().expected);
}

// Alpha decides first: 127 gives TransparentColor, 128 keeps the full colour with no blending. An
// opaque pixel of the grey 197, 197, 197 is also transparent, since that is TransparentColor
// itself.
const AlphaCase alphaCases[] = {
    {"OpaqueKeepsItsColour", qRgba(10, 20, 30, 255), RGB(10, 20, 30)},
    {"OpaqueBlackAndWhiteStay", qRgba(0, 0, 0, 255), Black},
    {"OpaqueTransparentGreyIsTransparent", qRgba(197, 197, 197, 255), TransparentColor},
    {"AlphaJustBelowHalfIsTransparent", qRgba(0, 200, 0, 127), TransparentColor},
    {"AlphaAtHalfKeepsItsColour", qRgba(0, 200, 0, 128), RGB(0, 200, 0)},
    {"FullyTransparentIsTransparent", qRgba(255, 0, 0, 0), TransparentColor},
};

INSTANTIATE_TEST_SUITE_P(Cases, QtClipboardAlpha, ::testing::ValuesIn(alphaCases),
                         [](const auto& p) { return p.param.name; });

TEST(QtClipboardConversion, AnyImageFormatIsTaken) {
    QImage indexed(2, 1, QImage::Format_Indexed8);
    // The table comes before the pixels: in Indexed8, setPixel takes an index and refuses one
    // outside the table. Entry 1 is transparent by its alpha.
    indexed.setColorTable({qRgb(0, 0, 255), qRgba(0, 0, 0, 0)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    const Bitmap fromIndexed = bitmapFromClipboardImage(indexed);
    EXPECT_EQ(fromIndexed.at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(fromIndexed.at(1, 0), TransparentColor);

    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Alpha 100 is below 128, so this is transparent, not black.
    premultiplied.fill(QColor(0, 0, 0, 100));
    EXPECT_EQ(bitmapFromClipboardImage(premultiplied).at(0, 0), TransparentColor);

    // Wider and higher than 32 and not square: reading the last pixel, 39, 32, shows that neither
    // side is cropped or swapped.
    QImage rgb888(40, 33, QImage::Format_RGB888);
    rgb888.fill(QColor(9, 8, 7));
    const Bitmap large = bitmapFromClipboardImage(rgb888);
    EXPECT_EQ(large.width(), 40);
    EXPECT_EQ(large.height(), 33);
    EXPECT_EQ(large.at(39, 32), RGB(9, 8, 7));
}

TEST(QtClipboardInProcess, RoundTripKeepsEveryPixel) {
    // Pixels not set below keep the bitmap's initial colour and are compared too.
    Bitmap b(3, 2);
    b.at(0, 0) = TransparentColor;
    b.at(1, 0) = White;
    b.at(2, 1) = RGB(255, 192, 255);
    QtClipboard cb;
    ASSERT_TRUE(cb.setBitmap(b));
    EXPECT_TRUE(cb.hasBitmap());
    EXPECT_EQ(cb.getBitmap(), b);
}

TEST(QtClipboardInProcess, TextOnlyIsNoBitmap) {
    // The clipboard is shared by the whole application, so the text replaces any picture another
    // test left there.
    QGuiApplication::clipboard()->setText("not a picture");
    QtClipboard cb;
    EXPECT_FALSE(cb.hasBitmap());
    EXPECT_EQ(cb.getBitmap(), std::nullopt);
}

} // namespace
