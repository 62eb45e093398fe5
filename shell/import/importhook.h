#pragma once
// The host's view of a running import: before each line the import dialog calls the hook
// (when one is set) with the lines read so far and the line total; a non-zero answer
// presses the progress dialog's Cancel. A terminal host draws its progress bar here and
// turns Ctrl-C into Cancel. One hook per process, set by the host between runs.
//
// After each line the importer tells the line hook (when one is set) how the line ended and
// why, so that a host can count the refused lines by reason; the context is the host's own.

#include <string>

using ImportProgressHook = int (*)(long read, long total);

void SetImportProgressHookState(ImportProgressHook hook);
ImportProgressHook GetImportProgressHookState();

// Why a line was not stored. The protocol keeps its five status texts; this tells the
// reasons behind them apart.
enum class ImportRefusal : int {
  None = 0,
  NoSeparator,         // neither the separator nor a tag: no fields (387)
  EmptySource,         // 387
  EmptyTarget,         // 387
  LineTooLong,         // over 1999 bytes (387)
  ControlByte,         // a NUL in the line, or a byte below 0x20 inside a field (387)
  Phrase,              // source or target a phrase (387)
  TooLongToStore,      // a field the records cannot hold even after the cuts allowed (387)
  SubjectArea,         // a subject area named in the line was refused (387)
  Duplicate,           // 393
  Locked,              // 456
  StoreFailed,         // 386
  KeyFull,             // the records under the entry's key are full (386)
  TargetIndexFull,     // the translation is shared by more headwords than its index of
                       // target lemmas holds (386)
  UndefinedByte,       // a byte Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) (387)
  AreasDoNotFit,       // more subject areas than the translation's record holds (387)
  WordsWouldChange,    // read back, the entry would not show the line's words (387)
  NotWindows1252,      // a character Windows-1252 lacks, or a byte not of the list's code page
  ReadOnly,            // the dictionary is open for reading only (386)
  EntryDamaged,        // the entry's stored records cannot all be read: nothing is written (386)
  Utf8InWindows1252,   // a line that is whole UTF-8 in a list its bytes had read as Windows-1252
  DoubledTag,          // a tagged line gives one field twice (387)
  UnknownTag,          // a tagged line holds a tag of no field, "<Foo>" (387)
  ExtraField,          // a line with a field past the sixth (387)
  TargetIndexDamaged,  // the index of target lemmas the translation goes into is damaged:
                       // nothing is written (386)
  DictionaryBusy,      // another program's write held the dictionary past the wait (386)
  TagInSeparatedLine,  // a line of separators read as tagged (a tag stands in it or stood in a
                       // line before it): it gives no field (387)
  Stopped,             // a stop signal ended the line's store: nothing of it was written, and
                       // the run ends (386, with the note that says so)
  DictionaryDamaged,   // the dictionary file itself is damaged (its index of headwords out of
                       // order, a table that does not read): nothing of the line was written,
                       // and the run ends, for no line after it could be stored (386)
};

struct ImportLineReport {
  long line = 0;   // counted from 1
  int status = 0;  // the protocol's status number: 385, 386, 387, 393 or 456
  ImportRefusal refusal = ImportRefusal::None;
  bool posTakenAsDefault = false;  // the line named a part of speech the import does not know
  int pos = 0;                     // the part of speech the line was read as (1 to 5)
  bool firstLetterRaised = false;  // stored with a German noun's first letter raised
  bool shortened = false;          // stored with a field cut to its limit (note 722)
  // For NotWindows1252: the first such character (UTF-8), or "byte 0xNN", "unit 0xNNNN".
  // For Utf8InWindows1252: the line's first character of several bytes (UTF-8). For
  // DoubledTag, UnknownTag and TagInSeparatedLine: the tag, as the line wrote it (empty for
  // TagInSeparatedLine when the tag stood in a line before). For ExtraField: the seventh
  // field. For TargetIndexDamaged: the target lemma (UTF-8). For AreasDoNotFit: the number
  // of characters the line's region and areas would take in the translation's record, the
  // separators between them included (CWord::TransferSubjectAreasLength). For KeyFull: the
  // headword; for TargetIndexFull: the translation's target lemma (both UTF-8). For
  // DictionaryDamaged: what in the file is damaged, in the engine's words (LexFileDamage).
  std::string character;
};

using ImportLineHook = void (*)(void* context, const ImportLineReport& report);

void SetImportLineHookState(ImportLineHook hook, void* context);
ImportLineHook GetImportLineHookState(void** context);

// The code page a word list is read in (wordlistencoding.h). Detect decides by the list's
// own bytes.
enum class ImportListEncoding : int {
  Detect = 0,
  Windows1252,
  Utf8,
  Utf16LittleEndian,
  Utf16BigEndian
};

// The encoding the import dialog reads its lists in; Detect unless a host set another.
void SetImportListEncodingState(ImportListEncoding encoding);
ImportListEncoding GetImportListEncodingState();

// The list as a whole, told to the list hook (when one is set) twice: once its lines are
// counted (ended false), and after the run (ended true).
struct ImportListReport {
  bool ended = false;
  ImportListEncoding encoding = ImportListEncoding::Windows1252;  // what it was read in
  long counted = 0;                                               // the lines when the list opened
  long read = 0;                                                  // the lines read (at the end)
  bool changed = false;   // the list was cut or grew while it was read (at the end)
  int protocolError = 0;  // why the protocol could not be begun, written or take its name
  // The name the protocol took beside the one asked, where another import's protocol held
  // that one (at the end; the system's bytes, in the protocol's folder); empty otherwise.
  std::string protocolTaken;
  bool protocolNew = false;  // the protocol took a free name: what went whole stays there
  long protocolLines = 0;    // the lines whose results the protocol holds (at the end)
};

using ImportListHook = void (*)(void* context, const ImportListReport& report);

void SetImportListHookState(ImportListHook hook, void* context);
ImportListHook GetImportListHookState(void** context);
