#pragma once
// PartsText: the text form in which the dictionary engine exchanges lists of source parts
// and transfer parts.
//
//   text     = [key TAB] record { 0x02 record } NUL
//   record   = field { 0x01 field }
//
// The key leads only texts the library writes (the source key, or the source-part number
// of the transfers). On reading, TAB stands for 0x01 and a line feed ends the text like
// NUL. Fields follow the order of the record tables in partrecords.h; numbers are decimal.
// Every field read is cut to its width minus one, so no record field ever overflows; a
// field that had to be cut marks its record damaged (no writer stores one so).
//
// "convert" non-zero converts every field read from code page 850 to 1252 and every field
// written from 1252 to 850.

#include "lexicon/records/partrecords.h"
#include "platform/export.h"

// Buffer sizes of the texts, terminator included; written texts stay below them.
inline constexpr int kSourcePartsTextSize = 65536;
inline constexpr int kTransferPartsTextSize = 32768;
inline constexpr int kIndexTextSize = 2048;  // lemma-index and target-lemma index texts
inline constexpr int kDescriptionTextSize = 2048;
inline constexpr int kHeadwordTextSize = 1024;
inline constexpr int kMaxTransferParts = 256;
inline constexpr int kSourcePartsGrowth = 128;

// Results of the readers and writers.
inline constexpr int kPartsTooManyFields = 19;
inline constexpr int kPartsTooManyRecords = 21;
inline constexpr int kPartsTextFull = 25;
// A record no writer stores: a field wider than its record field, an empty record, a source
// part whose number is no decimal, a source record with other than its 11 fields, a transfer
// number above 1 spelt as no writer spells it. A transfer record without its number field,
// or with one of 1 or less in any spelling, is an unnumbered one, not damage. A caller that
// would write the parts back refuses.
inline constexpr int kPartsDamagedRecord = 23;

// Parses source parts into a malloc'd array (freed by the caller with free). The array is
// allocated when records is null or capacity 0 (128 records) and grows by 128 records
// whenever count reaches capacity. Records whose features contain "avoid" are dropped.
// Returns the array (possibly moved), or null when the first allocation fails. When a
// later growth fails while records of the text are still unread, reading stops there:
// with incomplete given, the records read so far are returned and *incomplete is set to
// true (a caller that writes the parts back must then refuse to write, or the unread
// parts would be lost from the dictionary); without it the array is freed and the result
// is null, so that the text counts as unreadable. A growth that fails after the last
// record loses nothing and is no failure. damaged, when given, is set to whether a record
// read is damaged (kPartsDamagedRecord).
sourcepart* ReadSourceParts(sourcepart* records, int& capacity, int& count, const char* text,
                            int convert, bool* incomplete = nullptr, bool* damaged = nullptr);

// Whether two of the n records carry the same part number (above 0). No writer stores a part
// twice under its key: a text that does is damaged, and a store taking out one copy would
// leave the other behind as a sense of its own.
bool RepeatsPartNumber(const sourcepart* records, int n);
// The same for the numbers of such records.
bool RepeatsPartNumber(const int* numbers, int n);

// Writes n records with the key of the first; 0, or 25 when the text is full (the record
// that did not fit and all after it are left out). length = bytes before the NUL. out
// holds kSourcePartsTextSize bytes. A separator byte (0x01, 0x02, TAB, line feed) inside a
// value is written as a blank, so that it cannot split the field.
int WriteSourceParts(const sourcepart* records, int n, char* out, int& length, int convert);

// Parses at most 256 transfer parts into records. Unnumbered records (1 or less) get 10,
// 11, ...; records whose features contain "mt" are dropped. 0; 19 when a record has more
// than 11 fields (reading stops after it); 21 when 256 records have been taken; else 23
// when a record read is damaged (read all the same, cut to fit).
// standIns, when given, is set per record taken to whether its number is such a stand-in:
// the numbers from 10 on may be held by other records of the dictionary.
// With onlyNumber, only the records of that number (stand-ins numbered as above) are taken;
// the others are read only as far as their numbers and features, and the result is the same.
int ReadTransferParts(transpart* records, int& count, const char* text, int convert,
                      bool* standIns = nullptr, int onlyNumber = 0);

// Writes n records keyed by the source-part number of the first; 0 or 25 as above. out
// holds kTransferPartsTextSize bytes.
int WriteTransferParts(const transpart* records, int n, char* out, int& length, int convert);

extern "C" {

// Sets key (at most 60 bytes) and dictionary of n consecutive records.
WF_EXPORT void SetWordAndLex(sourcepart* records, const char* word, int dictionary, int n);

// Splits "number#lemma" at the last '#': *number = the decimal value before it (of the
// whole text without '#'); lemma (101 bytes) is cleared, then receives the text after the
// '#' when that has 1 to 100 bytes. Always 0.
WF_EXPORT int SplitTidFromLemma(const char* text, int* number, char* lemma, int convert);
}

namespace partstext_detail {
// The reader with its allocator given, so that a failing growth can be tested.
using Reallocator = void* (*)(void* block, std::size_t size);
sourcepart* ReadSourceParts(sourcepart* records, int& capacity, int& count, const char* text,
                            int convert, bool* incomplete, Reallocator reallocate,
                            bool* damaged = nullptr);
}  // namespace partstext_detail
