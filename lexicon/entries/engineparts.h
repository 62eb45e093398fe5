#pragma once
// The parts stored under one key or one source part, read so that writing them back loses
// nothing: the readers of the records drop the records the user never sees (source parts
// marked "avoid", transfers marked "mt"), so those are kept as the engine's record texts
// and written back unchanged beside the records the entry model rewrites.

#include <string>
#include <string_view>
#include <vector>

#include "lexicon/records/partrecords.h"

namespace engineparts {

// The source parts under a key, and the record texts the reader dropped.
struct KeyParts {
  std::vector<sourcepart> parts;
  std::vector<std::string> unseen;
  // The text read held a tab, which the readers take for a field separator: a write of the
  // same parts leaves the stored text as it is (WriteKeyParts).
  bool storedWithTabs = false;
};

// 0; 80 when the key holds no parts; the engine's result; 19 when the text could not be
// read whole, 106 (damaged) when it lists a part twice: nothing may then be written back.
int ReadKeyParts(long handle, int dictionary, const char* key, KeyParts& out);
// The numbers of the parts ReadKeyParts gives, in its order, with its result: for a caller
// that needs no more of them.
int ReadKeyPartNumbers(long handle, int dictionary, const char* key, std::vector<int>& numbers);
// Replaces the key's parts by out's parts and unseen records, or deletes the key when
// there are none; 25 when the text does not fit, else the engine's result.
int WriteKeyParts(long handle, int dictionary, const char* key, const KeyParts& parts);

// One transfer record as the engine returns it ("number#lemma" in field 10, a sequence
// number in field 11), in the 10 fields a write takes.
std::string WritableTransfer(std::string_view returned);
// Its transfer number.
int TransferNumber(std::string_view returned);
// Both, read in one pass: what a writer of a whole transfer text needs of each record.
struct StoredTransfer {
  std::string writable;
  int number = 0;
};
StoredTransfer ReadStoredTransfer(std::string_view returned);
// Whether the readers of the entry model drop it: marked "mt", or a hidden target
// ("'do1'"; "prog" and "d" in German).
bool IsUnseenTransfer(std::string_view returned, int targetLanguage);
// The record texts of a returned transfer text.
std::vector<std::string> TransferRecords(const char* text);

// The text of a transfer write: source-part number, TAB, records joined by 0x02; 25 when
// it would not fit the engine's buffer.
int JoinTransfers(int sourcePartNumber, const std::vector<std::string>& records, std::string& out);

}  // namespace engineparts
