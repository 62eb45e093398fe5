#pragma once
// A stop signal (SIGTERM, SIGINT, SIGHUP: console.h) ends whatever statement a connection
// of the engine runs, however long it would take: a schema from elsewhere (a trigger or a
// view of its own) may run a statement without end. The statement fails as interrupted;
// SQLite rolls back the transaction of a statement that wrote, and the engine answers
// LEX_E_IO, so the caller tidies up as after any failed store and the program ends by its
// stop. A wait for another writer ends at the stop as well, and no change begins after it
// (a read that the stop cut short must not lead to a write); a transaction whose changes
// were all made before it still commits.

struct sqlite3;

namespace lexstore {

// Makes the connection's statements ask for a stop every few thousand steps.
void EndStatementsOnStop(sqlite3* db);
// Whether a stop signal came: the statements and waits of the engine end now.
bool StopAsked();

}  // namespace lexstore
