// The clipboard shared with another program: xclip reads what Copy put there
// and offers what Paste takes. Runs on a real X server (tests/support/with_xvfb.sh).
#include "app/lifecycle.h"
#include "history/undo_commands.h"
#include "image/paint_down.h"
#include "platform/qt/qt_clipboard.h"
#include "selection/clipboard_commands.h"
#include "support/fakes.h"
#include "support/gesture.h"
#include "tools/selectors.h"
#include "xclip.h"

#include <gtest/gtest.h>

namespace {

using namespace xclip;

Bitmap sample3x2() {
    Bitmap b(3, 2);
    b.at(0, 0) = RGB(255, 0, 0);
    b.at(1, 0) = TransparentColor;
    b.at(2, 0) = White;
    b.at(0, 1) = Black;
    b.at(1, 1) = RGB(1, 2, 3);
    b.at(2, 1) = AltGridColor;
    return b;
}

// With `alpha`, a transparent pixel is expected with alpha 0; without, as
// the opaque grey that stands for it.
void expectSamePixels(const QImage& got, const Bitmap& expected, bool alpha) {
    ASSERT_EQ(got.width(), expected.width());
    ASSERT_EQ(got.height(), expected.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const Colour c = expected.at(x, y);
            if (alpha && c == TransparentColor)
                EXPECT_EQ(qAlpha(got.pixel(x, y)), 0) << "pixel (" << x << ", " << y << ")";
            else
                EXPECT_EQ(got.pixel(x, y), qRgb(redOf(c), greenOf(c), blueOf(c)))
                    << "pixel (" << x << ", " << y << ")";
        }
}

TEST(ClipboardInterop, AnotherProgramReadsOurCopyAsPngWithAlphaAndAsABitmap) {
    QtClipboard cb;
    ASSERT_TRUE(cb.setBitmap(sample3x2()));
    const QByteArray targets = xclipOut("TARGETS");
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/bmp")) << targets.toStdString();
    expectSamePixels(pngImage(xclipOut("image/png")), sample3x2(), true);
    expectSamePixels(QImage::fromData(xclipOut("image/bmp"), "BMP"), sample3x2(), false);
    // And back: our own copy pastes as it was copied.
    EXPECT_EQ(cb.getBitmap(), sample3x2());
}

TEST(ClipboardInterop, WeReadAPngFromAnotherProgram) {
    QImage img(5, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 0, 0, 255));
    img.setPixel(1, 0, qRgba(0, 255, 0, 127)); // less than half opaque
    img.setPixel(2, 0, qRgba(0, 0, 255, 128)); // half opaque
    img.setPixel(3, 0, qRgba(197, 197, 197, 255));
    img.setPixel(4, 0, qRgba(0, 0, 0, 255));
    XclipOwner owner(img);
    QtClipboard cb;
    ASSERT_TRUE(owner.tookOver(cb));
    const auto got = cb.getBitmap();
    ASSERT_TRUE(got);
    Bitmap expected(5, 1);
    expected.at(0, 0) = RGB(255, 0, 0);
    expected.at(1, 0) = TransparentColor;
    expected.at(2, 0) = RGB(0, 0, 255);
    expected.at(3, 0) = TransparentColor;
    expected.at(4, 0) = Black;
    EXPECT_EQ(*got, expected);
}

// The editor's own commands against the real clipboard: Copy reaches
// another program, and a picture from another program is pasted and stamped.
class InteropEditor : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    QtClipboard clipboard;
    RecordingHost host;
    Editor e{dialogs, clipboard, host};

    void SetUp() override {
        Initialize(e);
        Load(e, "");
        Bitmap pattern(32, 32);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                pattern.at(c, r) = RGB(8 * c, 8 * r, 100);
        e.surfaces.picReal.setPicture(pattern);
        PaintDown(e);
        PushUndo(e);
        ChooseSelectArea(e);
    }
};

TEST_F(InteropEditor, CopyOfASelectionReachesAnotherProgram) {
    drag(e, mouse::Left, cell(4, 7), cell(6, 8));
    mnuPopCopy_Click(e);
    EXPECT_TRUE(dialogs.shown.empty());
    Bitmap expected(3, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            expected.at(c, r) = RGB(8 * (4 + c), 8 * (7 + r), 100);
    expectSamePixels(pngImage(xclipOut("image/png")), expected, true);
}

TEST_F(InteropEditor, PictureFromAnotherProgramIsPastedAndStamped) {
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 0, 0));
    img.setPixel(0, 0, qRgba(255, 255, 0, 255));
    img.setPixel(1, 1, qRgba(0, 128, 255, 255));
    XclipOwner owner(img);
    ASSERT_TRUE(owner.tookOver(clipboard));

    const Bitmap before = e.surfaces.picReal.image();
    PasteFromClipboard(e);
    ASSERT_TRUE(e.paste.PasteFloating);
    click(e, cell(0, 0)); // a press and release without a move: stamped at the top-left
    const Bitmap& after = e.surfaces.picReal.image();
    EXPECT_EQ(after.at(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(after.at(1, 1), RGB(0, 128, 255));
    EXPECT_EQ(after.at(1, 0), before.at(1, 0)) << "transparent by alpha";
    EXPECT_EQ(after.at(0, 1), before.at(0, 1)) << "transparent by alpha";
    EXPECT_TRUE(e.document.ImageModified);
}

} // namespace
