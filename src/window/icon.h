// The window's icon, drawn by the game itself.
#pragma once

#include <cstdint>
#include <vector>

// The window's icon: the white face of number 1 in small, 32 × 32 pixels as
// 0xAARRGGBB, its margin transparent. Called at start-up for the window and
// at build time for the installed icons: a multiple of 32 enlarges the
// picture by whole pixels, any other size of 16 or more draws it afresh at
// that size in the same proportions.
std::vector<std::uint32_t> MakeIcon(int size = 32);
