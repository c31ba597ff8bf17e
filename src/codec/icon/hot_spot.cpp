/*
 * Parses hot spot text strictly: the text is split at the first comma, both halves must be plain
 * numbers, and the pair must pass the bounds check.
 */
#include "codec/icon/hot_spot.h"

namespace {

// Decimal digits only, at most three of them, so no value can overflow.
std::optional<int> coordinate(std::string_view digits) {
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<HotSpot> parseHotSpot(std::string_view text, int side) {
    // A second comma stays in the y part and fails its digit test, so "1,2,3" is refused.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> x = coordinate(text.substr(0, comma));
    const std::optional<int> y = coordinate(text.substr(comma + 1));
    if (!x || !y || !hotSpotInside({*x, *y}, side, side))
        return std::nullopt;
    return HotSpot{*x, *y};
}
