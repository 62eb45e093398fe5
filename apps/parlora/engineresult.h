#pragma once
// The engine's result codes as a person reads them: a few words, the number in brackets for
// reports ("the dictionary file is not a dictionary (engine result 106)").

#include <string>

namespace parlora {

// What the result means, without the number.
std::string EngineResultWords(int result);

// "WORDS (engine result N)".
std::string EngineResultText(int result);
// The same for a result of the session handle; a file refused or unread for damage the session
// met in it (its index out of order, a table that does not read: damagedindex.h) is named
// with what in it instead.
std::string EngineResultText(long handle, int result);

// The same for the result of opening the dictionary file at path: a file of the engine that
// is damaged (result 106 with the engine's judgement of damage) is said to be damaged, not to
// be no dictionary; a file that goes with a dictionary or an import (NotADictionaryKind) is
// named for what it is. A file whose open named what in it is damaged (a table reading as
// another's) is said so as every reader says it (DamagedFileText), without the number. Asked
// right after the open, on its thread. reach, when given, is
// how the file is reached (through the folder the caller holds, "/proc/self/fd/N/name"),
// path then only the name said.
std::string OpenResultWords(int result, const std::string& path, const std::string& reach = {});
std::string OpenResultText(int result, const std::string& path, const std::string& reach = {});

// What the file at path is when it is no dictionary but one a person may hand over for one:
// a file SQLite or the engine keeps beside a dictionary ("-wal", "-shm", "-journal",
// "-locks", named with the dictionary beside it), a database's log by its header, or the log
// of a word-list import ("the write-ahead log of the dictionary "d.de""). Empty otherwise.
std::string NotADictionaryKind(const std::string& path, const std::string& reach = {});

}  // namespace parlora
