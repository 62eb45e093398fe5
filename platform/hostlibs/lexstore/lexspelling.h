#pragma once
// Spellings compared for "did you mean": a headword's spelling key is its text in lower
// case with ä, ö, ü and ß written out as ae, oe, ue and ss ("Straße" and "STRASSE" both give
// "strasse"), and two spellings are near when few edits (a letter added, dropped or changed)
// turn one key into the other. Texts are Windows-1252 bytes.
//
// Every writable dictionary keeps the keys of its headwords in a table of their own,
// "spelling" (key length, key, headword), changed in the same transaction as each headword,
// so the table never disagrees with the headwords. Keys sort by length first: a search
// within n edits of a key reads only the keys whose length is within n of its own. A file
// made before the table existed gets it the first time it is opened for writing (all at
// once, in one transaction); opened for reading only, it is searched by a walk over every
// headword instead, with the same answers.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lexstore {

class Database;

std::string SpellingKey(std::string_view word);

// Edits between one key and candidate keys, best fed in sorted order: a candidate that
// shares a beginning with the one before reuses the rows of the table computed for it, and
// a beginning that is already too far from the key is dismissed at once.
class SpellingMatcher {
 public:
  SpellingMatcher(std::string key, int limit);
  // The edits between the key and candidate, or limit + 1 when more than limit.
  int Edits(std::string_view candidate);

 private:
  int* Row(std::size_t depth) { return rows_.data() + depth * (key_.size() + 1); }

  std::string key_;
  int limit_;
  std::vector<int> rows_;     // one row of the edit table per letter of the candidate
  std::string previous_;      // the candidate before
  std::size_t computed_ = 0;  // rows valid for previous_ (row 0 always)
  std::size_t deadAt_ = 0;    // the first row past the limit, 0 when none
};

// Makes the SQL function "lexspelling" (the key of a text) known to a connection.
int RegisterSpellingFunction(sqlite3* db);
// Adds the spelling table, filled from the headwords, unless the file has one: in a
// transaction of its own on a writable connection. SQLite result code; on failure the file
// stays as it was and is searched without the table.
int AddSpellingTable(sqlite3* db);
// The SQL that makes the table, for a new dictionary.
extern const char* const kSpellingSchema;

// Keeps the spelling table in step with a headword just stored or deleted (inside the same
// change); LEX_OK when the file has no table. added, when given, tells whether a row went in
// (false when the headword's key was there already or the file has no table).
int NoteSpelling(Database& db, std::string_view headword, bool* added = nullptr);
int ForgetSpelling(Database& db, std::string_view headword);

}  // namespace lexstore
