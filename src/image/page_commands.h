// The commands on the set of pages: Add Size, Remove Size and Follow the 32
// Again. Each is a history step (one PushUndo) and marks the document
// changed; each refuses, changing nothing, what it cannot do (a size out of
// range or already there, removing the 32 or a size not there, following
// from a page that follows already or from the 32 itself) and says so by
// returning false.
#pragma once

#include <array>
#include <optional>
#include <string_view>

struct Editor;

// The sizes Add Size offers; any other from 1 to 256 may be typed.
inline constexpr std::array AddSizeChoices{16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// A size as typed: decimal digits from 1 to 256, blanks around them allowed
// ("24", " 24 "); nothing for anything else.
std::optional<int> parsePageSide(std::string_view text);

// A page of the side that follows the 32: made from it by the set rules.
bool AddSize(Editor& e, int side);
// Removes the page; when it was current the 32 becomes current.
bool RemoveSize(Editor& e, int side);
// A page drawn by hand follows the 32 again: its pixels are made from the
// 32 and its own hot spot is dropped.
bool FollowThe32Again(Editor& e, int side);
