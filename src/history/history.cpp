#include "history/history.h"

#include <algorithm>

namespace {

// Room for one more entry, so that the push that follows cannot fail. Grows
// by doubling: reserving exactly one more each time would copy the whole
// stack on every push.
template <typename V> void roomForOne(V& v) {
    if (v.size() == v.capacity())
        v.reserve(std::max<std::size_t>(16, 2 * v.capacity()));
}

} // namespace

void History::ClearHistory() {
    if (journalling())
        journal_.push_back({Change::Cleared, undoCount_, {}, std::move(undo_), std::move(redo_)});
    undo_.clear();
    redo_.clear();
    undoCount_ = 0;
}

std::shared_ptr<const History::Packed> History::pack(const Bitmap& image) {
    auto p = std::make_shared<Packed>();
    std::size_t k = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const Colour c = image.get(x, y);
            (*p)[k++] = static_cast<std::uint8_t>(redOf(c));
            (*p)[k++] = static_cast<std::uint8_t>(greenOf(c));
            (*p)[k++] = static_cast<std::uint8_t>(blueOf(c));
        }
    return p;
}

Bitmap History::unpack(const Packed& p) {
    Bitmap b(Side, Side);
    std::size_t k = 0;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x, k += 3)
            b.at(x, y) = RGB(p[k], p[k + 1], p[k + 2]);
    return b;
}

void History::PushUndo(const Bitmap& image) {
    auto packed = pack(image);
    if (!undo_.empty() && *undo_.back().pixels == *packed)
        packed = undo_.back().pixels; // share, do not store a second copy
    State state{std::move(packed), std::to_string(undoCount_ + 1)};
    roomForOne(undo_);
    if (journalling())
        journal_.push_back({Change::Pushed, undoCount_, {}, {}, {}});
    ++undoCount_;
    undo_.push_back(std::move(state));
}

std::optional<Bitmap> History::UndoStep() {
    if (undo_.size() < 2)
        return std::nullopt;
    roomForOne(redo_);
    if (journalling())
        journal_.push_back({Change::Undone, undoCount_, {}, {}, {}});
    redo_.push_back({undo_.back().pixels, undo_.back().key});
    undo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::RedoStep() {
    if (redo_.empty())
        return std::nullopt;
    roomForOne(undo_);
    if (journalling())
        journal_.push_back({Change::Redone, undoCount_, redo_.back().key, {}, {}});
    undo_.push_back({redo_.back().pixels, std::string()});
    redo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::current() const {
    if (undo_.empty())
        return std::nullopt;
    return unpack(*undo_.back().pixels);
}

bool History::journalling() {
    if (openMarks_ == 0)
        return false;
    roomForOne(journal_);
    return true;
}

History::Mark History::mark() {
    ++openMarks_;
    return journal_.size();
}

void History::endMark() {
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
            redo_.push_back({undo_.back().pixels, std::move(j.key)});
            undo_.pop_back();
            break;
        case Change::Cleared:
            undo_ = std::move(j.undo);
            redo_ = std::move(j.redo);
            break;
        }
        undoCount_ = j.undoCount;
        journal_.pop_back();
    }
    endMark();
}
