#pragma once
// Registers the German edit words (noun, proper noun, verb, adjective, adverb) as the
// edit-word factory's row for German, in place of the core's generic classes; the library
// shell calls it when it is loaded. Calling it again changes nothing.

void InstallGermanEditWords();
