// Undo and redo over whole-document states. A state is an independent copy of
// the edit image (the current page, 32 x 32 in a one-page document), stored
// packed at 3 bytes a pixel, with the document's pages (image/pages.h) as
// they were, whose pictures the states share; a state identical to the one
// below it shares that one's buffer instead of storing a second.
// PushUndo does not empty the redo stack: after Undo and a new edit, Redo
// still brings the undone state back on top.
#pragma once

#include "surface/bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct PageSet;

class History {
public:
    struct Packed {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgb;
        friend bool operator==(const Packed&, const Packed&) = default;
    };

    // Empties both stacks and sets UndoCount to 0.
    void ClearHistory();
    // Records `image` (already committed by the caller) and the pages beside
    // it as a new state.
    void PushUndo(const Bitmap& image, std::shared_ptr<const PageSet> pages = nullptr);
    // Steps back or forward; returns the image that is now current, or nothing
    // when there is nothing to step to.
    std::optional<Bitmap> UndoStep();
    std::optional<Bitmap> RedoStep();

    bool canUndo() const { return undo_.size() > 1; }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoSize() const { return undo_.size(); }
    std::size_t redoSize() const { return redo_.size(); }
    std::int32_t UndoCount() const { return undoCount_; }
    // The key of a state on the undo stack ("" for one moved back by Redo).
    const std::string& undoKey(std::size_t i) const { return undo_[i].key; }
    // The current image (the last undo state), if any.
    std::optional<Bitmap> current() const;
    // The pages of the current state (null when it was pushed without).
    std::shared_ptr<const PageSet> currentPages() const;

    // Taking changes back: between mark() and its release() or rollback()
    // every change is journalled, so that a command that fails part-way can
    // leave the history exactly as it found it. The journal holds one small
    // entry per change (a cleared history keeps its old stacks there), never
    // a copy of the stacks. Marks nest; the journal empties when the
    // outermost one ends.
    using Mark = std::size_t;
    Mark mark();
    // Keeps the changes made since the mark.
    void release(Mark m);
    // Takes back every change made since the mark, newest first.
    void rollback(Mark m);

private:
    struct State {
        std::shared_ptr<const Packed> pixels;
        std::string key;
        std::shared_ptr<const PageSet> pages;
    };
    enum class Change { Pushed, Undone, Redone, Cleared };
    struct JournalEntry {
        Change change;
        std::int32_t undoCount = 0;    // before the change
        std::string key;               // Redone: the key the state had on the redo stack
        std::vector<State> undo, redo; // Cleared: the stacks as they were
    };
    static std::shared_ptr<const Packed> pack(const Bitmap& image);
    static Bitmap unpack(const Packed& p);
    // Whether a mark is open; if so, makes room for one journal entry. Called
    // before each change, after everything that may fail, so that a change is
    // journalled exactly when it is made.
    bool journalling();
    void endMark();

    std::vector<State> undo_;
    std::vector<State> redo_;
    std::int32_t undoCount_ = 0;
    std::vector<JournalEntry> journal_;
    int openMarks_ = 0;
};

// Whether the toolbar's Undo and Redo buttons are enabled.
struct UndoButtons {
    bool undoButtonEnabled = false;
    bool redoButtonEnabled = false;
};
