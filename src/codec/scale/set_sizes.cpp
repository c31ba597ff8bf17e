/*
 * Judges single sizes and turns a comma-joined text into a list of them, stopping at the first
 * part that breaks a rule and describing it in `fault`, which success leaves untouched.
 */
#include "codec/scale/set_sizes.h"

#include "codec/picture/masked_picture.h"

#include <algorithm>
#include <charconv>

bool exactSetSize(int size) {
    // The lower bound matters for 0 and negative multiples, which the remainder test alone would
    // accept: 0 % 32 is 0.
    return size == DesignSide / 2 ||
           (size % DesignSide == 0 && size >= DesignSide && size <= LargestSetSize);
}

std::optional<std::vector<int>> parseSetSizes(std::string_view text, std::string& fault) {
    std::vector<int> sizes;
    if (text.empty()) {
        fault = "the list of sizes is empty";
        return std::nullopt;
    }
    for (std::size_t start = 0;;) {
        // Without a further comma find gives npos, which min turns into the end of the text. A
        // trailing comma, as in "16,", leaves one more part, empty and refused below.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        int size = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), size);
        const bool digits = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (part.empty()) {
            fault = "an empty size in the list";
            return std::nullopt;
        }
        if (!digits || ec != std::errc() || end != part.data() + part.size() ||
            size < SmallestSetSize || size > LargestSetSize) {
            fault = "size '" + std::string(part) + "' is not a number from 1 to 256";
            return std::nullopt;
        }
        // Values are compared, not spellings: "16,016" names 16 twice.
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) {
            fault = "size " + std::to_string(size) + " is given twice";
            return std::nullopt;
        }
        sizes.push_back(size);
        if (comma == text.size())
            return sizes;
        start = comma + 1;
    }
}
