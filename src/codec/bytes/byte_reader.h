// Little-endian numbers out of a span of bytes, for every parser in the codec.
//
// Every read is bounds-checked: a value that does not lie wholly inside the
// span reads as 0, and a reader that has been asked for one is failed() from
// then on. Parsers still check the lengths that their messages name; the check
// here is what keeps a forged length or offset from reaching past the span.
#pragma once

#include "files/bytes.h"

#include <cstddef>
#include <cstdint>

// The value at `at`, or 0 when it does not lie wholly inside `b`.
constexpr std::uint16_t le16(ByteView b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2)
        return 0;
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

constexpr std::uint32_t le32(ByteView b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4)
        return 0;
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A cursor over a span that reads values one after another.
class ByteReader {
public:
    explicit constexpr ByteReader(ByteView in, std::size_t at = 0) : in_(in), pos_(at) {}

    constexpr std::size_t position() const { return pos_; }
    constexpr std::size_t remaining() const { return pos_ < in_.size() ? in_.size() - pos_ : 0; }
    // True once a read has asked for bytes beyond the span.
    constexpr bool failed() const { return failed_; }

    constexpr std::uint8_t u8() { return take(1) ? in_[pos_ - 1] : 0; }
    constexpr std::uint16_t u16() { return take(2) ? le16(in_, pos_ - 2) : 0; }
    constexpr std::uint32_t u32() { return take(4) ? le32(in_, pos_ - 4) : 0; }
    constexpr std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    constexpr std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    constexpr void skip(std::size_t n) { (void)take(n); }

private:
    constexpr bool take(std::size_t n) {
        if (failed_ || remaining() < n) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    ByteView in_;
    std::size_t pos_;
    bool failed_ = false;
};
