#pragma once
// Marks the functions that every item stream runs through, from the look-up by name to the
// last read. The compiler keeps them together in one stretch of code, so that opening and
// reading an item touches few code pages: where a system call leaves the translation
// buffers cold, each page touched after the item's read costs a walk of the page tables.
#define WF_HOT_PATH [[gnu::hot]]
