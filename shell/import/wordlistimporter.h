#pragma once
// CWordListImporter: turns a word list, one entry a line, into translations of dictionary
// entries, each line stored in its own transaction of dictionary 0, and writes one protocol
// line per line read.
//
// Word list: Windows-1252 text, read as bytes (see CWordListReader: a line ends at LF, CR LF
// or a lone CR, and a NUL byte is a byte of its line); a list in UTF-8 or UTF-16 is turned
// into it line by line as it is read (wordlistencoding.h). A line holds six fields, either
// divided by the separator (source, target, part of speech, subject areas, source
// description, target description; missing trailing fields are empty, the last present one
// takes the rest of the line) or opened by tags in any order ("<SourceTerm>", "<TargetTerm>",
// "<PartOfSpeech>", "<SubjectAreas>", "<SourceDescr>", "<TargetDescr>"). Once a line holds a
// tag, every later line is read as a tagged line. Part of speech: "n" 1, "propn" 2, "v" 3,
// "adj" 4, "adv" 5 (any case); anything else takes the default. Subject areas: names
// divided by commas.
//
// Protocol: per line read, status text, "-", note, ": ", the line as read, a line break.
// Statuses 385 stored, 386 storing failed and the user gave up, 387 line rejected, 393
// duplicate, 456 entry locked by another user; note 722 when a field was shortened.
//
// Choices where the description leaves room:
// - A line longer than 1999 bytes is one line: counted once, rejected (387) and written to
//   the protocol whole (its first 65,536 bytes for a longer one).
// - Only a plain file is a word list: a device or a pipe (which may never end, or block
//   the open) leaves the word list closed.
// - A line holding a character Windows-1252 lacks (or a byte that is not of the list's code
//   page) is rejected (387); the protocol shows it with SUB (0x1A) in that place.
// - A line holding a NUL byte, or any field holding a byte below 0x20 (a tab included)
//   inside it, or one of the bytes Windows-1252 leaves undefined, is rejected (387): such
//   bytes divide the engine's index and parts texts, or are no character. Blanks and tabs
//   at a field's ends (and around the names of subject areas) are white space. The
//   protocol shows the line's bytes as read.
// - SplitLine reads a line without its line end.
// - Before the store, the word classes fill the new translation's records into scratch
//   records (wordlistfit.h): a line whose records they cannot write is rejected (387)
//   without a store that could only fail.
// - A dictionary 0 open for reading only fails every line that would be stored with 386 and
//   that reason, without a store or a question that could never succeed.
// - A store that fails because the records under the entry's key are full (too many parts
//   or translations, a full parts or index text) is not asked about again: it gets 386 at
//   once, since Retry could never succeed. Other failures ask Retry or Cancel.
// - A stored line is read back inside its transaction (wordskept.h): a line whose source or
//   target words the entry does not show again, where the word classes put them, is undone
//   and rejected (387), since its words would change as the part of speech reads them.
// - After each line the line hook (importhook.h) learns its status, the reason of a
//   refusal, whether an unknown part of speech was taken as the default and whether a
//   German noun came back with its first letter raised.
// - Subject areas named in a line are looked up by any display name, case ignored, in
//   dictionary 0's list and then in the engine's global list; a name found nowhere is
//   created below the root ("1root") inside the line's transaction. A name the engine
//   refuses rejects the line (387). Named areas replace the default set for that line.
//   Areas more than the translation's record holds (100 characters of keys) reject the
//   line (387), and the areas it made go with its transaction.
// - After cutting a field to its limit, white space at its end goes, so a headword never
//   ends in a blank.
// - The limits let through targets of 99 or 100 characters and sources of several words
//   up to 80 characters and more, which the records cannot hold (every store of such a line
//   would fail). Such a field is cut further until it fits, with the note 722: a target to
//   98 characters, a source until its words, each quoted, take 99 (apostrophes count twice).
// - The durability of dictionary 0 is relaxed for the run (each line's commit is not
//   synced) and restored at its end with a synced checkpoint; so a kill loses nothing
//   committed and a power cut at most the last lines. When the checkpoint fails, Run says
//   so (StorageFailed) and the caller offers no merge.
// - A protocol that cannot be written (disk full) stops the run after the line whose
//   commit it follows; ProtocolFailed says so and ProtocolError why.
// - The protocol never costs the file at its name: where one stands, the protocol is
//   written beside it and takes the name when Run ends (stopped or not) with the protocol
//   whole, so that a protocol that failed, a run never made or a kill leave that file as it
//   was. Where the name is free, the protocol takes it at once and holds each line as it is
//   written (a killed run's protocol names the lines it stored).
// - A line of the headword the line before stored takes that entry as stored instead of
//   loading it again, while nothing else changed the dictionaries (keptentry.h).
// - The protocol is begun only once the word list has opened,
//   and never over the word list itself or a file of a dictionary the engine holds open:
//   such a protocol stays closed (ProtocolOpen is false) and nothing is written.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/records/collections.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "shell/import/importhook.h"
#include "shell/import/keptentry.h"
#include "shell/import/wordskept.h"

namespace win {
class FinishedFile;
}
namespace wordlistencoding {
class Utf16Source;
}
class CStdioFile;
class CProgressDlg;
class CWordListReader;
struct WordListLine;
class CWnd;
class CEditLemma;
class CEditSense;
class CEditTStruct;

class CWordListImporter : public CObject, public virtual CLexTools {
 public:
  // defaultSubjectAreas: CWordSubjectArea records, not owned. Opens both files, counts the
  // lines and shows the progress dialog, owned by `owner`.
  // The list is read in `encoding` (wordlistencoding.h; Detect decides by its bytes).
  CWordListImporter(const char* wordListPath, int dictionary, const char* protocolPath,
                    CString separator, int defaultPos, CCollection* defaultSubjectAreas,
                    int languagePair, int stringOffset, CWnd* owner,
                    ImportListEncoding encoding = ImportListEncoding::Windows1252);
  ~CWordListImporter() override;  // closes both files and deletes the progress dialog
  CWordListImporter(const CWordListImporter&) = delete;
  CWordListImporter& operator=(const CWordListImporter&) = delete;

  // Imports every line; gives the counters and returns the progress dialog's cancelled flag.
  int Run(long* linesRead, long* imported, long* duplicates);
  // Fills the six fields, the part-of-speech code and the subject-area names of one line.
  void SplitLine(char* line);

  // Called before each line with the lines read so far and the line total (a terminal's
  // progress bar); it may press the progress dialog's Cancel.
  using Observer = std::function<void(long read, long total)>;
  void SetObserver(Observer observer) { m_Observer = std::move(observer); }
  // Ends the run before the next line, as the progress dialog's Cancel does, for a run
  // without that dialog (an observer may call it).
  void Stop() { m_Stopped = true; }

  bool WordListOpen() const { return m_pWordList != nullptr; }
  bool ProtocolOpen() const { return m_pProtocol != nullptr; }
  bool ProtocolFailed() const { return m_ProtocolFailed; }
  // The system's reason (errno) the protocol could not be written or take its name; 0 while
  // none.
  int ProtocolError() const { return m_ProtocolError; }
  bool StorageFailed() const { return m_StorageFailed; }
  // Lines whose store the engine failed (a full disk, an I/O error), not the line's content.
  long EngineStoreFailures() const { return m_EngineStoreFailures; }
  // Reading the word list failed during the run (it stopped there).
  bool ReadFailed() const { return m_ReadFailed; }
  // The list had other lines than counted when it was opened (it was cut or grew while it
  // was read); ReadFailed holds too. A line the cut ended early is not imported.
  bool ListChanged() const { return m_ListChanged; }
  CProgressDlg* GetProgressDlg() const { return m_pProgress; }
  // The code page the list is read in (never Detect once it opened).
  ImportListEncoding Encoding() const { return m_Encoding; }
  long GetLineTotal() const { return m_LineTotal; }
  // The lines of the last run that kept their stored entry for the next line.
  long EntriesKept() const { return m_EntriesKept; }
  // The lines of the last run stored with a field cut to its limit (note 722), counted
  // among those imported.
  long StoredShortened() const { return m_StoredShortened; }

  // The fields of the current line (after SplitLine).
  CString m_Source;
  CString m_Target;
  CString m_PosText;
  CString m_SubjectAreasText;
  CString m_SourceDescription;
  CString m_TargetDescription;
  int m_Pos = 1;
  // Whether the line gave fields (held the separator, or opened with a tag), and whether
  // it named a part of speech the import does not know (m_Pos is then the default).
  bool m_FieldsFound = false;
  bool m_PosUnknown = false;
  // Whether the stored line's words came back only with a German noun's first letter raised.
  bool m_FirstLetterRaised = false;
  // The line's own subject-area names; used only when m_UseLineAreas.
  std::vector<CString> m_LineAreas;
  bool m_UseLineAreas = false;
  int m_Tagged = 0;

 private:
  enum class Outcome { Stored, SaveFailed, Rejected, Duplicate, Locked };
  struct Result {
    Outcome outcome = Outcome::Rejected;
    ImportRefusal refusal = ImportRefusal::None;
  };
  void PumpMessages();
  // Starts reading the list again from its first line (after any byte-order mark).
  void Rewind();
  // Turns a line of a list in another code page into Windows-1252 (m_Unmapped names the
  // first character it lacks).
  void ConvertLine(WordListLine& line);
  void ReportList(bool ended) const;
  Result ImportLine(const WordListLine& line, CString& note);
  // The checks before the store: a refusal, or None when the line goes on.
  ImportRefusal CheckFields(CString& note);
  // How a store went, for keeping its entry: it wrote one sense (not the whole entry), it
  // added the line's words as a form of the headword, and dictionary 0's change stamp
  // just before the commit (none when not read).
  struct StoreMark {
    bool oneSense = false;
    bool formAdded = false;
    std::optional<LexChangeStamp> before;
    // What the read-back loaded after the store (with before only): the sense the line
    // changed alone, or the whole entry (readBackWhole).
    std::unique_ptr<CEditLemma> readBack;
    bool readBackWhole = false;
  };
  // added: the line's translation in entry (null when it made none). mark, when given, is
  // filled when the line is stored.
  Result StoreEntry(CEditLemma& entry, int loadResult, const CEditTStruct* added,
                    StoreMark* mark = nullptr, const std::string& headword = {});
  // With the check on, loads the entry as well and compares it with the kept one.
  void CheckKept(CEditLemma& kept, std::string& headword);
  // The line's source as the word classes make a verb of it and its word writes it ("sich
  // anziehen"); none when no sense can be made of it.
  std::optional<CString> VerbLemmaOfLine();
  // Whether the new sense made for the line is filed under another headword (a verb
  // without the words of its frame) whose entry holds the same sense and translation.
  bool RepeatsFiledSense(CEditLemma& entry, const std::string& loaded, CEditSense& added,
                         CEditTStruct& translation);
  // The headword the line's entry stands under: the line's source, or the headword it is a
  // form of in the dictionary when a sense there was filed with the line's words.
  std::string HeadwordOfLine();
  void Report(const Result& result);
  static UINT StatusOf(Outcome outcome);
  // How the stored entry, read back, shows the words of the line's source and target:
  // Changed when some word is not where the word classes put it. added: the line's
  // translation as stored (may be null).
  // readBack, when given, takes the model it loaded: the sense of the added translation
  // with all its translations, or the whole entry (whole true); none when it loaded none.
  wordskept::Kept WordsComeBack(CEditLemma& stored, const CEditTStruct* added,
                                std::unique_ptr<CEditLemma>* readBack = nullptr,
                                bool* whole = nullptr);
  // The areas the line names, each looked up or made; None when all were had.
  ImportRefusal ResolveLineAreas(CCollection& areas);
  // The import's default areas, each looked up by its key (then its name) or made again.
  ImportRefusal ResolveDefaultAreas(CCollection& areas);
  // One area by key (null: by name alone), added to areas unless it holds it already.
  ImportRefusal ResolveArea(const char* key, const CString& name, CCollection& areas);
  void ApplyTarget(CEditTStruct* translation, CCollection* areas);
  // False when the protocol could not take the line (ProtocolError says why).
  bool WriteProtocol(Outcome outcome, const CString& note, const std::string& line);
  CString Text(int number) const;

  std::unique_ptr<CStdioFile> m_pWordList;
  std::unique_ptr<CWordListReader> m_pReader;
  std::unique_ptr<wordlistencoding::Utf16Source> m_pUtf16;
  ImportListEncoding m_Encoding = ImportListEncoding::Windows1252;
  std::size_t m_MarkLength = 0;  // the byte-order mark's, skipped
  std::string m_Unmapped;        // of the current line
  // The list's bytes, not the host, chose Windows-1252: a line of UTF-8 in it is refused.
  bool m_Guessed1252 = false;
  std::string m_Utf8Held;  // of the current line: its first UTF-8 character of several bytes
  std::unique_ptr<win::FinishedFile> m_pProtocol;
  CString m_Separator;
  long m_LineTotal = 0;
  bool m_LastLineEnded = false;  // when the lines were counted
  long m_LinesRead = 0;
  long m_Imported = 0;
  long m_Duplicates = 0;
  long m_EntriesKept = 0;
  long m_StoredShortened = 0;
  bool m_FieldCut = false;  // the current line has a field cut to its limit
  int m_LanguagePair = 0;
  int m_SourceLanguage = 0;
  int m_TargetLanguage = 0;
  int m_StringOffset = 0;
  int m_DefaultPos = 1;
  CWnd* m_pOwner = nullptr;
  CProgressDlg* m_pProgress = nullptr;     // owned (DeleteProgressDlg)
  CCollection* m_pDefaultAreas = nullptr;  // not owned
  int m_Dictionary = 0;
  ImportRefusal m_FieldRefusal = ImportRefusal::None;  // the line's tags and fields' bytes
  std::string m_TagNamed;           // the tag a tagged line gave twice, or one of no field
  std::string m_DamagedIndexLemma;  // the target lemma whose damaged index refused the line
  std::string m_AreasLength;        // the characters the refused line's subject areas would take
  std::string m_FullName;           // the headword or target lemma whose records were full
  std::string m_FileDamage;  // what in the dictionary file refused the run (DictionaryDamaged)
  Observer m_Observer;
  bool m_Stopped = false;
  bool m_ProtocolFailed = false;
  int m_ProtocolError = 0;   // errno of the protocol's failure
  long m_ProtocolLines = 0;  // lines whose results went whole into the protocol
  bool m_StorageFailed = false;
  long m_EngineStoreFailures = 0;
  bool m_ReadFailed = false;
  bool m_ListChanged = false;
  bool m_ReadOnly = false;     // dictionary 0 takes no write: every line that would store fails
  KeptEntry m_Kept;            // the entry the last line stored, for the next of its headword
  bool m_NextMayTake = false;  // the line after the current one may be of its headword
};
