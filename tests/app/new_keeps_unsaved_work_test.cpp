// New after the save question: work the user asked to keep and that was not
// saved stays, with its history.
#include "platform/settings.h"
#include "support/gesture.h"
#include "support/started_editor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(New, KeepsUnsavedWorkWhenTheSaveDidNotHappen) {
    QTemporaryDir dir;
    UseSettingsFolder(dir.filePath("settings").toStdString());
    // Three ways for the save to come to nothing: no file chosen, a file that cannot be written
    // because the folder "gone" is never created, and the question itself dismissed.
    const struct {
        const char* name;
        Answer answer;
        std::optional<FileChoice> save;
    } rows[] = {
        {"Yes, save dialog cancelled", Answer::Yes, std::nullopt},
        {"Yes, save failed", Answer::Yes, FileChoice{dir.filePath("gone/a.ico").toStdString(), 1}},
        {"question closed with Escape", Answer::Cancel, std::nullopt},
    };
    for (const auto& r : rows) {
        // Each row gets its own editor, so history and scripted answers do not carry over.
        StartedEditor t;
        Editor& e = t.e;
        // The drag makes the unsaved change; the picture and the undo count are noted after it and
        // before New, as what must survive.
        drag(e, mouse::Left, cell(4, 4), cell(6, 4));
        const Bitmap edited = e.surfaces.picReal.image();
        const std::size_t states = e.history.undoSize();
        t.dialogs.answers = {r.answer};
        t.dialogs.saves = {r.save};
        mnuNew_Click(e);
        EXPECT_EQ(e.surfaces.picReal.image(), edited) << r.name;
        EXPECT_EQ(e.history.undoSize(), states) << r.name;
        EXPECT_TRUE(e.undoButtons.undoButtonEnabled) << r.name;
        EXPECT_TRUE(e.document.ImageModified) << r.name;
        EXPECT_NE(e.document.Caption, "Pixelkiln 3.0 [Untitled]") << r.name;
    }
    UseSettingsFolder("");
}

} // namespace
