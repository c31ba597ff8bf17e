// No failure of a command ends the program: runCommand shows it as an
// "Error # " message and puts the image, the history and the document back as
// they were before the command.
#include "app/command_guard.h"
#include "app/lifecycle.h"
#include "history/undo_commands.h"
#include "platform/error.h"
#include "resources/sample_icon.h"
#include "selection/clipboard_commands.h"
#include "support/gesture.h"
#include "support/started_editor.h"
#include "tools/selectors.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr Colour Red = RGB(255, 0, 0);

// What the user can see of the document and its history.
struct Seen {
    Bitmap image;
    std::size_t undoSize, redoSize;
    std::int32_t undoCount;
    std::vector<std::string> keys;
    bool undoButton, redoButton, modified;
    std::string currentFile, caption;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen seen(const Editor& e) {
    Seen s{e.surfaces.picReal.image(),
           e.history.undoSize(),
           e.history.redoSize(),
           e.history.UndoCount(),
           {},
           e.undoButtons.undoButtonEnabled,
           e.undoButtons.redoButtonEnabled,
           e.document.ImageModified,
           e.document.CurrentFile,
           e.document.Caption};
    for (std::size_t i = 0; i < e.history.undoSize(); ++i)
        s.keys.push_back(e.history.undoKey(i));
    return s;
}

// An editor with three strokes, one of them undone.
struct EditedEditor : StartedEditor {
    EditedEditor() {
        for (int i = 0; i < 3; ++i)
            drag(e, mouse::Left, cell(i, 0), cell(i, 0));
        UndoStep(e);
        e.document.CurrentFile = "/icons/kiln.ico";
        e.document.Caption = captionFor(e.document.CurrentFile);
    }
};

TEST(RunCommand, AFailurePutsImageHistoryAndDocumentBack) {
    EditedEditor t;
    Editor& e = t.e;
    const Seen before = seen(e);

    const bool completed = runCommand(e, [&] {
        e.surfaces.picReal.PSet(9, 9, Red);
        PushUndo(e);
        UndoStep(e);
        UndoStep(e);
        RedoStep(e);
        e.document.CurrentFile = "/elsewhere/new.ico";
        e.document.Caption = captionFor(e.document.CurrentFile);
        ClearHistory(e);
        PushUndo(e);
        e.document.ImageModified = false;
        throw std::bad_alloc();
    });

    EXPECT_FALSE(completed);
    EXPECT_EQ(seen(e), before);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0],
              (Message{"Error # 7 - Out of memory", "Pixelkiln", Buttons::Ok, MessageIcon::None}));
    // The restored history works on: Redo and Undo walk the same states.
    RedoStep(e);
    EXPECT_EQ(e.surfaces.picReal.Point(2, 0), RGB(0, 0, 0));
    UndoStep(e);
    UndoStep(e);
    EXPECT_EQ(e.surfaces.picReal.Point(1, 0), sampleIcon().at(1, 0));
}

TEST(RunCommand, EachKindOfFailureHasItsMessage) {
    struct Row {
        const char* name;
        std::function<void()> fail;
        const char* text; // nullptr: no message
    };
    const Row rows[] = {
        {"KilnError",
         [] {
             throw KilnError{76, "Path not found: /gone"};
         },
         "Error # 76 - Path not found: /gone"},
        {"std::exception", [] { throw std::runtime_error("bad state"); },
         "Error # 51 - Internal error: bad state"},
        {"anything else", [] { throw 42; }, "Error # 51 - Internal error"},
        {"cancelled dialog",
         [] {
             throw KilnError{error_code::Cancelled, "Cancel"};
         },
         nullptr},
    };
    for (const Row& r : rows) {
        StartedEditor t;
        EXPECT_FALSE(runCommand(t.e, r.fail)) << r.name;
        if (r.text == nullptr) {
            EXPECT_TRUE(t.dialogs.shown.empty()) << r.name;
        } else {
            ASSERT_EQ(t.dialogs.shown.size(), 1u) << r.name;
            EXPECT_EQ(t.dialogs.shown[0].text, r.text) << r.name;
        }
    }
}

TEST(RunCommand, ACompletedCommandKeepsItsChanges) {
    EditedEditor t;
    EXPECT_TRUE(runCommand(t.e, [&] { drag(t.e, mouse::Left, cell(5, 5), cell(5, 5)); }));
    EXPECT_EQ(t.e.surfaces.picReal.Point(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(t.e.history.undoSize(), 4u);
    EXPECT_TRUE(t.dialogs.shown.empty());
    // A later failure goes back to this command's result, not further.
    const Seen after = seen(t.e);
    runCommand(t.e, [&] {
        drag(t.e, mouse::Left, cell(6, 6), cell(6, 6));
        throw std::bad_alloc();
    });
    EXPECT_EQ(seen(t.e), after);
}

TEST(RunCommand, ANestedCommandIsTakenBackWithTheOneAroundIt) {
    // A command waiting for a pixel pick runs others inside its wait.
    EditedEditor t;
    const Seen before = seen(t.e);
    runCommand(t.e, [&] {
        EXPECT_TRUE(runCommand(t.e, [&] { drag(t.e, mouse::Left, cell(7, 7), cell(7, 7)); }));
        drag(t.e, mouse::Left, cell(8, 8), cell(8, 8));
        throw std::bad_alloc();
    });
    EXPECT_EQ(seen(t.e), before);
}

// A paste that runs out of memory after its picture already floats: nothing
// floats any more, the selection tool is ready again, and the image, the
// history and the unsaved-changes flag are as they were.
TEST(RunCommand, APasteThatRunsOutOfMemoryLeavesTheEditorIntact) {
    class FailingHost : public RecordingHost {
    public:
        bool armed = false;
        int calls = 0;
        void processEvents() override {
            if (armed && ++calls == 2) // the paste's second: its picture floats
                throw std::bad_alloc();
        }
    };
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    FailingHost host;
    Editor e{dialogs, clipboard, host};
    Initialize(e);
    Load(e, "");
    drag(e, mouse::Left, cell(3, 3), cell(3, 3));
    ChooseSelectArea(e);
    drag(e, mouse::Left, cell(1, 1), cell(4, 4));
    e.document.ImageModified = false;
    clipboard.content = Bitmap(2, 2, Red);
    const Seen before = seen(e);
    host.armed = true;

    EXPECT_FALSE(runCommand(e, [&] { PasteFromClipboard(e); }));

    EXPECT_EQ(seen(e), before);
    EXPECT_FALSE(e.paste.PasteFloating);
    EXPECT_TRUE(e.paste.picCB.empty());
    EXPECT_TRUE(e.tools.SelectTool);
    EXPECT_TRUE(e.selection.MarqueeReady);
    EXPECT_FALSE(e.overlays.shRect.visible);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Error # 7 - Out of memory");
    // The view shows the image again, not the floating picture.
    EXPECT_EQ(e.surfaces.picContainer.Point(5, 5), e.surfaces.picReal.Point(0, 0));
    EXPECT_EQ(e.surfaces.picContainer.Point(35, 35), RGB(0, 0, 0));
}

// A failure in the middle of a stroke ends the stroke without recording it.
TEST(RunCommand, AFailedMoveEndsTheStroke) {
    StartedEditor t;
    Editor& e = t.e;
    press(e, cell(2, 2));
    move(e, cell(2, 2));
    const Seen before = seen(e);
    runCommand(e, [&] {
        move(e, cell(3, 2));
        throw std::bad_alloc();
    });
    EXPECT_EQ(seen(e), before);
    EXPECT_FALSE(e.gesture.StrokeActive);
    EXPECT_TRUE(e.tools.DrawTool);
    move(e, cell(4, 2));
    EXPECT_EQ(e.surfaces.picReal.Point(4, 2), before.image.at(4, 2));
}

} // namespace
