// The sizes of an icon or cursor set, and a list of them as the programs and
// the editor's settings write it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int SmallestSetSize = 1;
constexpr int LargestSetSize = 256;

// 16, 32 and the multiples of 32 up to 256 scale exactly.
bool exactSetSize(int size);

// A list of sizes such as "16,24,32": decimal numbers from 1 to 256 joined
// by commas, none twice. Nothing for any other text, with `fault` saying why.
std::optional<std::vector<int>> parseSetSizes(std::string_view text, std::string& fault);
