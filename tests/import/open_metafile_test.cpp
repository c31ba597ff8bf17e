// File > Open with metafiles: the picture at the top left with its undrawn part
// transparent, a helper that fails in any way is one message that changes
// nothing, and one that draws without part of its sandbox is said once a
// session.
#include "codec/picture/metafile_pipe.h"
#include "import/open.h"
#include "import/sandbox_warning.h"
#include "platform/settings.h"
#include "support/editor_in_folder.h"
#include "support/scoped_env.h"
#include "support/started_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

const std::string Data = std::string(KILN_TEST_DATA) + "/";

class OpenMetafile : public EditorWithSettingsTest<StartedEditor> {
protected:
    ~OpenMetafile() override { ::unsetenv("KILNWMF_TEST_FAULT"); }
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

// The helper made to leave out a layer (its test seam) as a kernel without it
// would: the first metafile drawn says so in one message, later ones in the
// same session, also from the command line or dropped, say nothing more; with
// both layers missing, nothing is drawn unless the user allows it.
TEST_F(OpenMetafile, AMissingSandboxLayerIsSaidOnceASession) {
    const std::string first = Data + "valid/quadrants_window.wmf";
    const std::string second = Data + "valid/ellipse.wmf";
    const std::string skipped = ": skipped for a test (KILNWMF_TEST_SKIP_LAYER)";
    const std::string noLandlock = "kilnwmf: running without Landlock" + skipped;
    const std::string noSeccomp = "kilnwmf: running without seccomp" + skipped;
    const Message once{sandboxWarningText(noSeccomp), "Pixelkiln", Buttons::Ok,
                       MessageIcon::Information};
    {
        ScopedEnv skip(metafile_pipe::SkipLayerVariable, "seccomp");
        StartedEditor session(first); // from the command line
        ASSERT_EQ(session.dialogs.shown.size(), 1u);
        EXPECT_EQ(session.dialogs.shown[0], once);
        EXPECT_EQ(session.e.surfaces.picReal.Point(5, 5), RGB(255, 0, 0));
        session.dialogs.opens = {FileChoice{second, 2}};
        mnuOpen_Click(session.e);
        OpenFileByName(session.e, first);
        EXPECT_EQ(session.dialogs.shown.size(), 1u) << session.dialogs.shown.back().text;
        EXPECT_EQ(session.e.document.CurrentFile, first);
    }
    // The message names each layer missing and says it is said once.
    const std::string both = sandboxWarningText(noLandlock + "\n" + noSeccomp);
    EXPECT_NE(both.find(noLandlock + "\n" + noSeccomp + "\n"), std::string::npos) << both;
    EXPECT_NE(both.find("once a session"), std::string::npos) << both;

    const struct {
        const char* skip;
        const char* allow; // nullptr: not set
        bool drawn;
        std::string warning; // shown once, when drawn; empty: no message
    } cases[] = {
        {"", nullptr, true, ""},
        {"landlock", nullptr, true, noLandlock},
        {"both", nullptr, false, ""},
        {"both", "1", true, noLandlock + "\n" + noSeccomp},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.skip) + (c.allow ? " allowed" : "");
        ScopedEnv skip(metafile_pipe::SkipLayerVariable, c.skip);
        std::optional<ScopedEnv> allow;
        if (c.allow != nullptr)
            allow.emplace(metafile_pipe::AllowUnconfinedVariable, c.allow);
        StartedEditor fresh;
        const Bitmap image = fresh.e.surfaces.picReal.image();
        for (int time = 0; time < 2; ++time) {
            fresh.dialogs.opens = {FileChoice{first, 2}};
            mnuOpen_Click(fresh.e);
        }
        if (!c.drawn) {
            // A refusal each time, naming why and how to allow it.
            ASSERT_EQ(fresh.dialogs.shown.size(), 2u) << name;
            EXPECT_NE(fresh.dialogs.shown[0].text.find(
                          "set PIXELKILN_ALLOW_UNCONFINED_WMF=1 to draw them unconfined"),
                      std::string::npos)
                << fresh.dialogs.shown[0].text;
            EXPECT_EQ(fresh.e.surfaces.picReal.image(), image) << name;
            EXPECT_TRUE(fresh.e.document.CurrentFile.empty()) << name;
            continue;
        }
        ASSERT_EQ(fresh.dialogs.shown.size(), c.warning.empty() ? 0u : 1u) << name;
        if (!c.warning.empty()) {
            EXPECT_EQ(fresh.dialogs.shown[0].text, sandboxWarningText(c.warning)) << name;
        }
        EXPECT_EQ(fresh.e.surfaces.picReal.Point(5, 5), RGB(255, 0, 0)) << name;
        EXPECT_EQ(fresh.e.document.CurrentFile, first) << name;
    }
}

} // namespace
