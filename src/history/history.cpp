#include "history/history.h"

void History::ClearHistory() {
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
    ++undoCount_;
    auto packed = pack(image);
    if (!undo_.empty() && *undo_.back().pixels == *packed)
        packed = undo_.back().pixels; // share, do not store a second copy
    undo_.push_back({std::move(packed), std::to_string(undoCount_)});
}

std::optional<Bitmap> History::UndoStep() {
    if (undo_.size() < 2)
        return std::nullopt;
    redo_.push_back({undo_.back().pixels, undo_.back().key});
    undo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::RedoStep() {
    if (redo_.empty())
        return std::nullopt;
    undo_.push_back({redo_.back().pixels, std::string()});
    redo_.pop_back();
    return unpack(*undo_.back().pixels);
}

std::optional<Bitmap> History::current() const {
    if (undo_.empty())
        return std::nullopt;
    return unpack(*undo_.back().pixels);
}
