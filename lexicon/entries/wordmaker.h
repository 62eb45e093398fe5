#pragma once
// The language word classes are built above the lexicon, which cannot name them; they
// register one maker here, and the entry model's word factory asks it first.

class CWord;

// Makes the word of a language's own class: partOfSpeech 1 noun, 2 proper noun, 3 verb,
// 4 adjective, 5 adverb (after the factory mapped 20/19/21/111); a copy of copyFrom when
// it is not null. Null when the language has no class of its own.
using LanguageWordMaker = CWord* (*)(int partOfSpeech, int language, CWord* copyFrom);
LanguageWordMaker SetLanguageWordMaker(LanguageWordMaker maker);  // answers the previous one

// The registered maker; null when none.
LanguageWordMaker GetLanguageWordMaker();
