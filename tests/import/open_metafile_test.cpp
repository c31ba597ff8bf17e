// File > Open with metafiles: the picture at the top left with its undrawn part
// transparent, and a helper that fails in any way is one message that changes
// nothing.
#include "import/open.h"
#include "platform/settings.h"
#include "support/started_editor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string Data = std::string(KILN_TEST_DATA) + "/";

class OpenMetafile : public ::testing::Test {
protected:
    OpenMetafile() { UseSettingsFolder(dir.path().toStdString() + "/settings"); }
    ~OpenMetafile() override {
        UseSettingsFolder("");
        ::unsetenv("KILNWMF_TEST_FAULT");
    }
    QTemporaryDir dir;
    StartedEditor t;
    Editor& e = t.e;
};

TEST_F(OpenMetafile, ThePictureLandsAtTheTopLeft) {
    const std::string path = Data + "valid/quadrants_window.wmf";
    t.dialogs.opens = {FileChoice{path, 2}};
    mnuOpen_Click(e);
    ASSERT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown.front().text;
    // 40 x 24 pixels: red, white / black, nothing drawn; rows 24-31 uncovered.
    EXPECT_EQ(e.surfaces.picReal.Point(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(e.surfaces.picReal.Point(25, 5), White);
    EXPECT_EQ(e.surfaces.picReal.Point(5, 20), Black);
    EXPECT_EQ(e.surfaces.picReal.Point(25, 20), TransparentColor);
    EXPECT_EQ(e.surfaces.picReal.Point(5, 28), TransparentColor);
    EXPECT_EQ(e.document.Caption, "Pixelkiln 3.0 [" + path + "]");
    EXPECT_FALSE(e.document.ImageModified);
}

TEST_F(OpenMetafile, AFailingHelperIsOneMessageAndChangesNothing) {
    const std::string path = Data + "valid/ellipse.wmf";
    const struct {
        const char* misbehaviour;
        std::string fault;
    } cases[] = {
        {"crash", "the metafile helper crashed while drawing the file (signal 6)"},
        {"flood", "the metafile helper gave more output than asked for"},
    };
    for (const auto& c : cases) {
        StartedEditor fresh;
        Editor& ed = fresh.e;
        const Bitmap image = ed.surfaces.picReal.image();
        const std::string caption = ed.document.Caption;
        ::setenv("KILNWMF_TEST_FAULT", c.misbehaviour, 1);
        fresh.dialogs.opens = {FileChoice{path, 2}};
        mnuOpen_Click(ed);
        ::unsetenv("KILNWMF_TEST_FAULT");

        ASSERT_EQ(fresh.dialogs.shown.size(), 1u) << c.misbehaviour;
        EXPECT_EQ(fresh.dialogs.shown[0].text,
                  "Error # 481 - Invalid picture: " + path + ": " + c.fault);
        EXPECT_EQ(fresh.dialogs.shown[0].buttons, Buttons::Ok);
        EXPECT_EQ(ed.surfaces.picReal.image(), image) << c.misbehaviour;
        EXPECT_EQ(ed.history.undoSize(), 1u) << c.misbehaviour;
        EXPECT_EQ(ed.document.Caption, caption) << c.misbehaviour;
        EXPECT_TRUE(ed.document.CurrentFile.empty()) << c.misbehaviour;
        EXPECT_FALSE(ed.document.ImageModified) << c.misbehaviour;
    }
}

} // namespace
