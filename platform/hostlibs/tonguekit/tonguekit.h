#pragma once
// Tonguekit: language codes of the language pairs and the orthography labels.
//
// Language codes: 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch.
// Language pairs (source-target): 0 de-en, 1 en-de, 4 en-fr, 5 de-fr, 7 fr-de, 8 fr-en,
// 9 de-es, 10 es-de; other numbers are no pair.

extern "C" {

// Writes the codes of the pair's source and target language; 0, or -1 for an unknown
// pair (nothing written).
int GetLanguageCodes(int pair, int* source, int* target);
// The pair of the opposite direction; -1 for an unknown pair.
int GetReverseLanguagePair(int pair);
// The spelling option of an orthography label token, negative for any other text:
// "ar" old orthography (0x10000), "nr" new orthography without a rule (0x20000),
// "nr0" ... "nr15" new orthography by rule n (1 << n). Case-sensitive.
int IsValidStringOrtOption(const char* text);

}  // extern "C"
