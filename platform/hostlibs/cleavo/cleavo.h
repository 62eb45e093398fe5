#pragma once
// Cleavo: segments German words into prefixes, stems, linking elements, suffixes and
// inflection endings against a word list. One dictionary per process; calls come from one
// thread. Texts are Windows-1252 bytes.
//
// Solutions are the word's own letters with a mark before each part:
//   '+' separable prefix (+an)        '<' inseparable prefix (<be)     '=' stem (=haus)
//   '(' linking element, closed by ')' (=arbeit(s)=zimmer)
//   suffixes carry the mark their data line gives: '%' native (%ung, %chen), '_' learned
//   (_ität), '~' French (~eur), ':' other (:ment); inflection endings take '%' (%en, %t).
// Example: "Haustür" -> "=Haus=tür", "anfangen" -> "+an=fang%en". A word that cannot be
// split into known parts has no solution. Solutions come with the fewest parts first.
//
// Data files: UTF-8 text (Windows-1252 bytes are accepted too), one kind per line: the
// kind letter, then the entries separated by blanks; '#' starts a comment line. Kinds:
//   N noun stem, A adjective or other stem, V verb stem, L linking element,
//   P prefix ("+an", "<be"), S suffix ("%ung"), E inflection ending of verbs ("%en").
// Any kind may stand in any of the six files; the product's names for them are
// "Segdata.mai" (nouns), ".mbi" (verbs), ".mdi" (other stems), ".mgi" (linking elements),
// ".mni" (prefixes) and ".mii" (suffixes and endings).

extern "C" {
// Loads the six data files (Windows-form or native paths). 0 on success; 1 when a path is
// null, 2 when a file cannot be read, 3 when a file holds a line of unknown kind. A failed
// call keeps the dictionary loaded before.
int MorphInit(const char* mai, const char* mbi, const char* mdi, const char* mgi, const char* mni,
              const char* mii);
// Segments one word (at most 199 bytes; longer or empty words get no solutions). Returns
// the number of solutions, -1 when MorphInit has not succeeded.
int MorphSegment(const char* word);
// Non-zero while solutions of the last MorphSegment remain.
int MorphMoreSolutions();
// The next solution (valid until the next call into the segmenter), null when none is left.
const char* MorphNextSolution();
// Drops the dictionary and the pending solutions.
void MorphExit();
}
