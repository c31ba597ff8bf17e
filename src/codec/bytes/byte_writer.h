// Little-endian numbers appended to a byte vector: the writers' side of
// byte_reader.h, for every file the codec writes.
#pragma once

#include "files/bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

// Appends little-endian values to a byte vector. A run of 32-bit values
// (pixels) goes in as one append: a byte at a time, each append checks the
// vector's room and moves its end again.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Each value as u32 writes it.
    void u32s(std::span<const std::uint32_t> values) {
        const std::size_t at = out_.size();
        out_.resize(at + values.size_bytes());
        std::uint8_t* to = out_.data() + at;
        if constexpr (std::endian::native == std::endian::little) {
            if (!values.empty())
                std::memcpy(to, values.data(), values.size_bytes());
        } else {
            for (const std::uint32_t v : values)
                for (int shift = 0; shift < 32; shift += 8)
                    *to++ = static_cast<std::uint8_t>(v >> shift);
        }
    }
    void bytes(ByteView b) { out_.insert(out_.end(), b.begin(), b.end()); }

private:
    Bytes& out_;
};
