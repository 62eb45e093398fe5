#pragma once
// Teaches the multimedia file I/O to read baggage items: a compound name "file.BAG+item"
// or "file.EXE+item" reaches BaggageMMIOProc, which opens the item through the archive
// set. The file-name part before the "+" (without its extension) carries the stream
// flags as a hexadecimal number: "C:\sounds\14.BAG+CLICK.WAV" opens CLICK.WAV with $14.

#include "platform/rtl/types.h"
#include "platform/win/mmio.h"

// True when the program runs as a library (or under its development host), where no
// multimedia procedures may be installed.
bool IsLibraryOrIdeHost();
// True when this code runs inside a shared library rather than a program.
bool IsLibrary();

// Installs BaggageMMIOProc for the FOURCC of Extension ("BAG "), or counts one more
// installation. Failure: EBaggage "mmioInstallIOProc failed for extension "%s"!".
void InstallCustomMMIOProc(const AnsiString& Extension);
// Counts one installation down and removes the procedure at the last one. An extension
// never installed: EBaggage "RemoveCustomMMIOProc failed for extension "%s"!".
void RemoveCustomMMIOProc(const AnsiString& Extension);
// How many installations of Extension are counted (0 when none).
int CustomMMIOProcCount(const AnsiString& Extension);

// The multimedia I/O procedure; the item stream lives in the record's first extra word
// and the position in its disk offset. Nothing is ever thrown into the multimedia API.
win::LRESULT BaggageMMIOProc(char* Info, unsigned Message, win::LPARAM Param1, win::LPARAM Param2);
