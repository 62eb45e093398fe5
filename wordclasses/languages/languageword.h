#pragma once
// The language word classes by part of speech and language, for the entry model's word
// factory. partOfSpeech: 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb. Languages 0
// (German), 1 (English) and 4 (French) have classes here; Spanish is made only through its
// classes' own constructors, and every other language or part of speech gives null.
//
// copyFrom null makes a new word; otherwise a copy of copyFrom through the class's copy
// constructor, which needs copyFrom to be of that same class: a word of another class gives
// null. The caller owns the result; null also when it cannot be allocated.

class CWord;

CWord* MakeLanguageWord(int partOfSpeech, int language, CWord* copyFrom);

// Registers MakeLanguageWord with the entry model's word factory, so that loaded and new
// entries get the language classes. Hosts call it once at start; calling it again is harmless.
void InstallLanguageWords();
