#pragma once
// The folder of the display library's own file, where its style sheets and pictures lie.

#include <cstddef>

inline constexpr std::size_t kWorkingDirSize = 260;

// Fills folder with the folder of the module of the current module state, in Windows form
// with its trailing backslash, at most 259 characters; empty when there is none.
void ComputeWorkingDir(char (&folder)[kWorkingDirSize]);
