#pragma once
// A dictionary file's schema judged against the one this engine makes. Triggers, views and
// indexes are part of the file: a file from elsewhere brings its own, and SQLite runs them
// inside the engine's writes (a trigger that drops or deletes rows, one that does nothing in
// place of one the engine relies on). A file is written only when every object its schema
// holds is one the engine makes, with the text the engine gives it; a file from before some
// of them lacks those, and the engine adds them.

#include <string>
#include <vector>

struct sqlite3;

namespace lexstore {

class Database;

// The tables of a dictionary, made first on a new file; kSpellingSchema (lexspelling.h) and
// kTransferNumberSchema (transfernumbers.h) follow. A file may also hold what a former build
// made (kFormerTransferNumberIndex), which is the engine's own too.
extern const char* const kDictionarySchema;

// LEX_OK when every table, index, trigger and view that db's main schema holds is one the
// engine makes, of the same kind, on the same table, with the same text; else LEX_E_SCHEMA
// with its cause kept for LexSchemaRefusal, or LEX_E_FORMAT when the schema does not read.
int VerifySchema(sqlite3* db);

// A connection that only reads runs none of the file's triggers or views: a view of the
// file's in place of a table would answer what it pleases, or never.
void ReadSchemaAsItStands(sqlite3* db);

// The result of a statement that writes one row (stepped: step's result): LEX_OK when it
// wrote it; LEX_E_SCHEMA (cause kept) when it ran through without writing it (a trigger of the
// file's kept the row out); the connection's failure otherwise.
int OneRowWritten(Database& db, int step);

// Whether db's schema holds nothing the engine does not make (as VerifySchema) and every
// object that script (one of the three above) makes.
bool SchemaStandsWith(sqlite3* db, const char* script);
bool SchemaStandsWith(Database& db, const char* script);

// The names of the tables the engine makes.
std::vector<std::string> EngineTableNames();
// Where db's schema holds another kind of object under the name of one of the engine's
// tables (a view in place of "transfer"), or none, in words after "the dictionary file is
// damaged: "; "" when every one stands as a table or the schema does not read.
std::string TableStoodInFor(sqlite3* db);

// Whether db's schema holds the object name as the engine (or a former build) makes it.
bool SchemaHoldsAsMade(sqlite3* db, const char* name);

}  // namespace lexstore
