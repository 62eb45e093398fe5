#pragma once
// The rows of an owner-drawn list as their owner draws them, for a terminal: the owner is
// asked to draw the rows it shows (the window layer records its texts and bitmap blocks),
// and each row becomes one line of cells with every text at its column and every small
// picture as the mark it shows: a box with a tick "[x]", an empty box "[ ]", a box with a
// minus or a plus "[-]" "[+]", anything else a dot.

#include <string>
#include <vector>

#include "platform/classlib/internal/windowstate.h"

namespace termdisplay {

// The cells a picture of `piece` reads as; as many as the picture is wide. `unicode`
// chooses the dot.
std::u32string PictureCells(const wndlayer::DrawnPiece& piece, bool unicode);

// One line a row, for the rows from `top` on (at most `rows`), `cols` cells wide; an empty
// vector when the list is no owner-drawn list without strings or its owner drew nothing.
std::vector<std::u32string> OwnerDrawnRows(HWND list, int top, int rows, int cols, bool unicode);

}  // namespace termdisplay
