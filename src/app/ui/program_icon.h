// The program's icon, built in at every size it is drawn for (16 to 256
// pixels; the 32 x 32 one drawn with the editor itself), for the window, its
// dialogs and the desktop's task switcher.
#pragma once

#include <QIcon>
#include <array>

inline constexpr std::array<int, 7> ProgramIconSizes{16, 24, 32, 48, 64, 128, 256};

QIcon programIcon();
