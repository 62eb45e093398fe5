#pragma once
// Registers the English edit words (noun, proper noun, verb, adjective, adverb) as the
// edit-word factory's row for English; the library shell calls it when it is loaded.
// Answers nothing; calling it again changes nothing.

void InstallEnglishEditWords();
