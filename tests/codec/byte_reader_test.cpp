// The one little-endian reader under every parser: values in order, and
// nothing read from beyond the span, whatever offset a file claims.
#include "codec/bytes/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

constexpr std::array<std::uint8_t, 7> Seven = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF};

} // namespace

TEST(ByteReader, ValuesAtAnOffsetAreLittleEndianAndZeroWhereTheyWouldPassTheEnd) {
    const struct {
        std::size_t at;
        std::uint16_t le16;
        std::uint32_t le32;
    } rows[] = {
        {0, 0x0201, 0x04030201},
        {3, 0x0504, 0xFF060504},                             // the last whole 32-bit value
        {4, 0x0605, 0},                                      // one byte short of a 32-bit value
        {5, 0xFF06, 0},                                      // the last whole 16-bit value
        {6, 0, 0},                                           // one byte left
        {7, 0, 0},                                           // the end
        {8, 0, 0},                                           // beyond it
        {std::numeric_limits<std::size_t>::max() - 1, 0, 0}, // an offset that would wrap
    };
    for (const auto& r : rows) {
        EXPECT_EQ(le16(Seven, r.at), r.le16) << "at " << r.at;
        EXPECT_EQ(le32(Seven, r.at), r.le32) << "at " << r.at;
    }
}

TEST(ByteReader, ReadsInOrderAndFailsOnceAReadWouldPassTheEnd) {
    ByteReader r(Seven);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_EQ(r.u32(), 0x06050403u);
    EXPECT_EQ(r.remaining(), 1u);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.u16(), 0); // one byte left: nothing is read
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.remaining(), 1u);
    // A failed reader stays failed, even for a read that would fit.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_TRUE(r.failed());

    ByteReader signedValues(Seven, 5);
    EXPECT_EQ(signedValues.i16(), static_cast<std::int16_t>(0xFF06));
    ByteReader beyond(Seven, 9);
    EXPECT_EQ(beyond.remaining(), 0u);
    beyond.skip(1);
    EXPECT_TRUE(beyond.failed());
}
