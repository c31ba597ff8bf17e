/*
 * Keeps document states on two stacks, where the top of the undo stack is the current state and
 * the redo stack holds what was stepped back from. Stepping moves a state from one stack to the
 * other and unpacks the new top into a bitmap. While a mark is open, each change first leaves a
 * journal entry, and rollback undoes those entries from the newest down. Allocation comes before
 * the stacks are touched, so a failure there leaves them as they were.
 */
#include "history/history.h"

#include "image/pages.h"

#include <algorithm>

namespace {

// Room for one more entry, so that the push that follows cannot fail. Grows
// by doubling: reserving exactly one more each time would copy the whole
// stack on every push.
template <typename V> void roomForOne(V& v) {
    // Capacity goes 0, 16, 32, 64.
    if (v.size() == v.capacity())
        v.reserve(std::max<std::size_t>(16, 2 * v.capacity()));
}

} // namespace

void History::ClearHistory() {
    if (journalling())
        journal_.push_back({Change::Cleared, undoCount_, {}, std::move(undo_), std::move(redo_)});
    // A moved-from vector has no promised content, so both are cleared even after the journal took
    // them.
    undo_.clear();
    redo_.clear();
    undoCount_ = 0;
}

std::shared_ptr<const History::Packed> History::pack(const Bitmap& image) {
    auto p = std::make_shared<Packed>();
    p->width = image.width();
    p->height = image.height();
    // Widened before multiplying, so the product is not formed in int; 32 x 32 gives 3072 bytes.
    p->rgb.resize(static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height) * 3);
    std::size_t k = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            const Colour c = image.get(x, y);
            p->rgb[k++] = static_cast<std::uint8_t>(redOf(c));
            p->rgb[k++] = static_cast<std::uint8_t>(greenOf(c));
            p->rgb[k++] = static_cast<std::uint8_t>(blueOf(c));
        }
    return p;
}

Bitmap History::unpack(const Packed& p) {
    Bitmap b(p.width, p.height);
    std::size_t k = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x, k += 3)
            b.at(x, y) = RGB(p.rgb[k], p.rgb[k + 1], p.rgb[k + 2]);
    return b;
}

void History::PushUndo(const Bitmap& image, std::shared_ptr<const PageSet> pages) {
    auto packed = pack(image);
    if (!undo_.empty() && *undo_.back().pixels == *packed)
        packed = undo_.back().pixels; // share, do not store a second copy
    if (!undo_.empty() && pages && undo_.back().pages && *undo_.back().pages == *pages)
        pages = undo_.back().pages;
    // Undo does not lower the count, so keys are not reused before a clear: after three pushes and
    // one undo, the next push gets "4".
    State state{std::move(packed), std::to_string(undoCount_ + 1), std::move(pages)};
    roomForOne(undo_);
    if (journalling())
        journal_.push_back({Change::Pushed, undoCount_, {}, {}, {}});
    ++undoCount_;
    undo_.push_back(std::move(state));
}

std::optional<Bitmap> History::UndoStep() {
    // The bottom state is never undone, as it is the current image once all else is stepped back.
    if (undo_.size() < 2)
        return std::nullopt;
    roomForOne(redo_);
    if (journalling())
        journal_.push_back({Change::Undone, undoCount_, {}, {}, {}});
    redo_.push_back({undo_.back().pixels, undo_.back().key, undo_.back().pages});
    undo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::RedoStep() {
    if (redo_.empty())
        return std::nullopt;
    roomForOne(undo_);
    // The state goes onto the undo stack with an empty key, so its old key is kept here for
    // rollback.
    if (journalling())
        journal_.push_back({Change::Redone, undoCount_, redo_.back().key, {}, {}});
    undo_.push_back({redo_.back().pixels, std::string(), redo_.back().pages});
    redo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::current() const {
    if (undo_.empty())
        return std::nullopt;
    return unpack(*undo_.back().pixels);
}

std::shared_ptr<const PageSet> History::currentPages() const {
    if (undo_.empty())
        return nullptr;
    return undo_.back().pages;
}

bool History::journalling() {
    if (openMarks_ == 0)
        return false;
    roomForOne(journal_);
    return true;
}

History::Mark History::mark() {
    ++openMarks_;
    // The mark is the journal's length now: entries from this index on belong to it.
    return journal_.size();
}

void History::endMark() {
    // An inner mark leaves the entries in place, because an outer one may still roll them back.
    // Each mark must therefore end exactly once.
    if (--openMarks_ == 0)
        journal_.clear();
}

void History::release(Mark) {
    endMark();
}

// Each step reverses one change exactly. None of them allocates: the stacks
// still have the room their popped entries took, and a cleared history's
// stacks come back whole.
void History::rollback(Mark m) {
    // With a mark of 2 and 5 entries, entries 4, 3 and 2 are reversed in that order.
    while (journal_.size() > m) {
        JournalEntry& j = journal_.back();
        switch (j.change) {
        case Change::Pushed:
            undo_.pop_back();
            break;
        case Change::Undone:
            undo_.push_back(std::move(redo_.back()));
            redo_.pop_back();
            break;
        case Change::Redone:
            redo_.push_back({undo_.back().pixels, std::move(j.key), undo_.back().pages});
            undo_.pop_back();
            break;
        case Change::Cleared:
            undo_ = std::move(j.undo);
            redo_ = std::move(j.redo);
            break;
        }
        // The oldest entry is handled last, which leaves the count as it was at the mark.
        undoCount_ = j.undoCount;
        journal_.pop_back();
    }
    endMark();
}
