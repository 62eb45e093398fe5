#pragma once
// Spanish words have no edit classes of their own: the edit-word factory's row for Spanish
// is made of the generic classes, which render, write and store a Spanish word as it was
// typed. The library shell calls this when it is loaded; calling it again changes nothing.

void InstallSpanishEditWords();
