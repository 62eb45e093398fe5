// One run of the word-list import: count the lines, then per line split, clean, check, load
// the entry, decide where the translation goes, store it in the line's own transaction and
// write the protocol line after the commit. Nothing of a line is stored unless its
// transaction ends; every way out of a line aborts what it began.

#include "shell/import/wordlistimporter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/entrydamage.h"
#include "editing/messagebox.h"
#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/notationtables.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstdiofile.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/windowpos.h"
#include "platform/files/begunfile.h"
#include "platform/files/heldfolder.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/charcase.h"
#include "platform/win/codepage.h"
#include "platform/win/console.h"
#include "platform/win/controlbytes.h"
#include "platform/win/filetimes.h"
#include "platform/win/volumes.h"
#include "shell/import/entrysnapshot.h"
#include "shell/import/keptentry.h"
#include "shell/import/progressdlg.h"
#include "shell/import/repeatedtranslation.h"
#include "shell/import/wordlistencoding.h"
#include "shell/import/wordlistfit.h"
#include "shell/import/wordlistlayout.h"
#include "shell/import/wordlistreader.h"
#include "shell/import/wordskept.h"

namespace {

constexpr int kProgressEvery = 10;
constexpr int kVerb = 3;

constexpr UINT kSaveError = 309;
constexpr UINT kStored = 385;
constexpr UINT kSaveFailed = 386;
constexpr UINT kRejected = 387;
constexpr UINT kDuplicate = 393;
constexpr UINT kProgressText = 408;
constexpr UINT kProgressCaption = 410;
constexpr UINT kLocked = 456;
constexpr UINT kTooLong = 722;
constexpr UINT kDictionaryBusy = 740;
constexpr UINT kStoreStopped = 743;

// An entry read as damaged in a file the session met damaged as a whole (its index out of
// order, a table that does not read) is no entry's damage: the file refuses every line.
ImportRefusal DamagedEntryOrFile(long handle, int dictionary, std::string& fileDamage) {
  fileDamage = LexFileDamage(handle, dictionary);
  return fileDamage.empty() ? ImportRefusal::EntryDamaged : ImportRefusal::DictionaryDamaged;
}

// A store that failed after a stop signal ended its statement was stopped, not failed.
ImportRefusal StoreFailedOrStopped() {
  return win::StopSignal() != 0 ? ImportRefusal::Stopped : ImportRefusal::StoreFailed;
}

// A wait for another program's write that a stop ended is the stop's.
ImportRefusal BusyFailedOrStopped(int result) {
  if (win::StopSignal() != 0) return ImportRefusal::Stopped;
  return result == LEX_BUSY ? ImportRefusal::DictionaryBusy : ImportRefusal::StoreFailed;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return CString(std::string(text.substr(0, prefix.size())).c_str())
             .CompareNoCase(std::string(prefix).c_str()) == 0;
}

// Display names of subject areas by interface: English for 10000, French for 40000.
int InterfaceLanguage(int stringOffset) {
  if (stringOffset == 10000) return 1;
  if (stringOffset == 40000) return 4;
  return 0;
}

// True when writing path would overwrite the word list or a dictionary the engine holds
// open (paths of the system, Windows-1252 in Windows form).
bool IsKeptFile(const char* path, const char* wordListPath) {
  const std::u16string wide = win::Cp1252ToUtf16(path);
  if (wordListPath != nullptr && win::IsSameFile(wide, win::Cp1252ToUtf16(wordListPath)))
    return true;
  const std::string native = win::NativeFileName(wide);
  return !native.empty() &&
         LexIsDictionaryTarget(static_cast<long>(GetTransHandle()), native.c_str()) != 0;
}

// The one rule for the bytes of every field of a line. Blanks and tabs at a field's ends
// are no part of it; inside, a control byte (a tab included) would divide the engine's
// index and parts texts, turn silently into a blank or show nothing, and a byte
// Windows-1252 leaves undefined is no character that a view or an export could show.
ImportRefusal FieldRefusal(std::string_view field) {
  const std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string_view::npos) return ImportRefusal::None;
  field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (win::IsControlByte(byte)) return ImportRefusal::ControlByte;
    if (!win::Cp1252Defines(byte)) return ImportRefusal::UndefinedByte;
  }
  return ImportRefusal::None;
}

// The rule over a list of names divided by commas: each name is a field of its own.
ImportRefusal NamesRefusal(std::string_view names) {
  for (std::size_t from = 0; from <= names.size();) {
    const std::size_t comma = std::min(names.find(',', from), names.size());
    const ImportRefusal refusal = FieldRefusal(names.substr(from, comma - from));
    if (refusal != ImportRefusal::None) return refusal;
    from = comma + 1;
  }
  return ImportRefusal::None;
}

// An English verb is filed without the "to" of its infinitive ("to run" as "run"), which
// loses nothing of the line.
std::string_view WithoutInfinitiveMark(std::string_view text, int language, int pos) {
  constexpr std::string_view kMark = "to ";
  if (language == 1 && pos == 3 && text.size() > kMark.size() && text.substr(0, 3) == kMark)
    text.remove_prefix(kMark.size());
  return text;
}

// Whether the translation's record holds every subject area it was given (areas, when
// given), each read back under the key it was given: a list of keys is divided by '&' and
// '|', and a key holding such a byte or '>' (a new area is keyed by its name) would come
// back as other keys or none.
ImportRefusal AreasRefusal(const CEditTStruct& translation, const CCollection* areas) {
  if (translation.m_pTransfer == nullptr || translation.m_pTransfer->m_pWord == nullptr)
    return ImportRefusal::None;
  CWord& word = *translation.m_pTransfer->m_pWord;
  char scratch[sizeof(transpart::subjectAreas)] = {};
  if (word.WriteTransferSubjectAreas(scratch, sizeof scratch) != 0)
    return ImportRefusal::AreasDoNotFit;
  const auto keys = [](const CCollection& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i)
      out.emplace_back(static_cast<const CWordSubjectArea*>(list.GetAt(i))->m_Key);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  CNoun back;
  back.ParseTransferSubjectAreas(scratch);
  const bool same =
      back.m_Region == word.m_Region &&
      keys(back.m_SubjectAreas) == keys(areas != nullptr ? *areas : word.m_SubjectAreas);
  return same ? ImportRefusal::None : ImportRefusal::SubjectArea;
}

// Only a plain file is read: a device or a pipe may never end, or block the open.
bool IsPlainFile(const char* path) {
  return path != nullptr && WideFileSize(win::Cp1252ToUtf16(path)) >= 0;
}

// The store's answers when the records under an entry's key (or its index text) hold no
// more: too many parts under the key, too many translations, a full parts or index text.
constexpr int kKeyPartsFull = 20;  // the store files at most 1024 parts under one key
bool IsDictionaryFull(int result) {
  return result == kKeyPartsFull || result == kPartsTooManyRecords || result == kPartsTextFull ||
         result == LEX_E_TOO_LONG;
}

// A shortened field loses the white space its cut left at the end.
void CutTo(CString& text, int length) {
  text = text.Left(length);
  text.TrimRight();
}

// Whether the line after may be of this line's headword, by the raw bytes of both: it starts
// with this line's first field and the separator. Only a hint (the headword is found from
// the fields), so it decides whether the entry is kept for the next line, never what is
// stored. A line whose fields it cannot tell apart (tags, no separator) says yes.
bool NextMayTakeEntry(std::string_view line, std::string_view next, std::string_view separator,
                      bool tagged) {
  if (tagged || separator.empty()) return true;
  const std::size_t end = line.find(separator);
  if (end == std::string_view::npos) return true;
  return next.substr(0, end + separator.size()) == line.substr(0, end + separator.size());
}

}  // namespace

CWordListImporter::CWordListImporter(const char* wordListPath, int dictionary,
                                     const char* protocolPath, CString separator, int defaultPos,
                                     CCollection* defaultSubjectAreas, int languagePair,
                                     int stringOffset, CWnd* owner, ImportListEncoding encoding)
    : m_Separator(std::move(separator)),
      m_LanguagePair(languagePair),
      m_StringOffset(stringOffset),
      m_DefaultPos(defaultPos),
      m_pOwner(owner),
      m_pDefaultAreas(defaultSubjectAreas),
      m_Dictionary(dictionary) {
  auto list = std::make_unique<CStdioFile>();
  if (IsPlainFile(wordListPath) &&
      list->Open(wordListPath, CStdioFile::modeRead | CStdioFile::typeBinary))
    m_pWordList = std::move(list);
  // The protocol is begun anew (begunfile.h, FinishedFile): a file that stood at its name
  // gives way only when the run ends with the protocol whole, so a full disk, a stop or a
  // kill never cut it; a free name it takes at once. Only
  // for a list that opened, never over the list or a dictionary, never through a link,
  // into a pipe or into a file with a second name; whoever holds the old one open keeps it.
  // The protocol copies the list's lines: it is open to no one the list is closed to.
  if (m_pWordList != nullptr && protocolPath != nullptr && !IsKeptFile(protocolPath, wordListPath))
    m_ProtocolError = WideBeginFileLike(win::Cp1252ToUtf16(protocolPath),
                                        win::Cp1252ToUtf16(wordListPath), m_pProtocol);
  GetLanguageCodes(languagePair, &m_SourceLanguage, &m_TargetLanguage);
  // A protocol that could not be begun ends the import before its first line, with its cause.
  if (m_pWordList != nullptr && m_pProtocol == nullptr && m_ProtocolError != 0) ReportList(true);
  if (m_pWordList == nullptr || m_pProtocol == nullptr) return;

  try {
    // A byte-order mark names the code page; a UTF-8 mark is dropped whatever was asked.
    char start[3] = {};
    const UINT got = m_pWordList->Read(start, sizeof start);
    const wordlistencoding::Mark mark = wordlistencoding::MarkOf(std::string_view(start, got));
    const bool detect = encoding == ImportListEncoding::Detect;
    m_Encoding = encoding;
    if (mark.encoding == ImportListEncoding::Utf8 || (detect && mark.length > 0)) {
      m_MarkLength = mark.length;
      if (detect) m_Encoding = mark.encoding;
    }
    // The count runs over the lines as the import will read them; without a mark it also
    // decides the code page.
    const bool vote = m_Encoding == ImportListEncoding::Detect;
    if (vote) m_Encoding = ImportListEncoding::Windows1252;
    wordlistencoding::Vote votes;
    Rewind();
    WordListLine line;
    while (m_pReader->ReadLine(line)) {
      ++m_LineTotal;
      m_LastLineEnded = line.ended;
      if (vote) votes.Add(line.Content(), line.length > line.Content().size());
    }
    if (vote) m_Encoding = votes.Decision();
    m_Guessed1252 = vote && m_Encoding == ImportListEncoding::Windows1252;
    Rewind();
  } catch (const CFileException&) {
    m_pReader.reset();
    m_pWordList.reset();  // a list that cannot be read is a list that did not open
    return;
  }
  ReportList(false);

  m_pProgress = CreateProgressDlg(stringOffset == 10000 ? 1 : 0, Text(kProgressCaption), "", owner,
                                  static_cast<int>(GetTransHandle()));
  if (m_pProgress != nullptr) {
    m_pProgress->ShowWindow(SW_SHOWNORMAL);
    SetWindowPos(m_pProgress->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

void CWordListImporter::Rewind() {
  m_pWordList->SeekToBegin();
  char mark[3];
  if (m_MarkLength > 0) m_pWordList->Read(mark, static_cast<UINT>(m_MarkLength));
  wordlistencoding::Source raw = [this](char* buffer, std::size_t size) {
    return static_cast<std::size_t>(m_pWordList->Read(buffer, static_cast<UINT>(size)));
  };
  const bool little = m_Encoding == ImportListEncoding::Utf16LittleEndian;
  if (little || m_Encoding == ImportListEncoding::Utf16BigEndian) {
    m_pUtf16 = std::make_unique<wordlistencoding::Utf16Source>(std::move(raw), little);
    raw = [this](char* buffer, std::size_t size) { return (*m_pUtf16)(buffer, size); };
  }
  m_pReader = std::make_unique<CWordListReader>(std::move(raw));
}

void CWordListImporter::ConvertLine(WordListLine& line) {
  m_Unmapped.clear();
  m_Utf8Held.clear();
  if (m_Encoding == ImportListEncoding::Windows1252) {
    // Only a code page the list's bytes chose: one the host named is the host's word.
    if (m_Guessed1252) m_Utf8Held = wordlistencoding::Utf8Character(line.Content());
    return;
  }
  const bool utf16 = m_Encoding == ImportListEncoding::Utf16LittleEndian ||
                     m_Encoding == ImportListEncoding::Utf16BigEndian;
  const bool cut = line.length > line.Content().size();
  wordlistencoding::Line converted = wordlistencoding::ToWindows1252(line.Content(), utf16);
  // A cut line keeps its length: it is refused as too long whatever its bytes.
  if (!cut) line.length = converted.text.size();
  line.holdsNul = converted.text.find('\0') != std::string::npos;
  if (line.ended) converted.text += '\n';
  line.text = std::move(converted.text);
  m_Unmapped = std::move(converted.unmapped);
}

void CWordListImporter::ReportList(bool ended) const {
  void* context = nullptr;
  const ImportListHook hook = GetImportListHookState(&context);
  if (hook == nullptr) return;
  ImportListReport report;
  report.ended = ended;
  report.encoding = m_Encoding;
  report.counted = m_LineTotal;
  report.read = m_LinesRead;
  report.changed = m_ListChanged;
  report.protocolError = m_ProtocolError;
  if (ended && m_pProtocol != nullptr) report.protocolTaken = m_pProtocol->TakenName();
  report.protocolNew = m_pProtocol != nullptr && m_pProtocol->TookFreeName();
  report.protocolLines = m_ProtocolLines;
  hook(context, report);
}

CWordListImporter::~CWordListImporter() {
  DeleteProgressDlg(m_pProgress);
  m_pWordList.reset();
  // A protocol Run did not finish goes with m_pProtocol: a file at its name stays as it was.
}

CString CWordListImporter::Text(int number) const {
  CString text;
  text.LoadString(static_cast<UINT>(number + m_StringOffset));
  return text;
}

void CWordListImporter::PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) return;  // the program's own loop takes it
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    if (msg.hwnd != nullptr && CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

int CWordListImporter::Run(long* linesRead, long* imported, long* duplicates) {
  m_LinesRead = m_Imported = m_Duplicates = m_EntriesKept = m_ProtocolLines = 0;
  m_FileDamage.clear();
  const long handle = GetTransHandle();
  if (m_pReader != nullptr && m_pProtocol != nullptr) {
    m_ReadOnly = LexSetBulkDurability(handle, m_Dictionary, 1) == LEX_E_READ_ONLY;
    const std::string_view separator(m_Separator.GetString(),
                                     static_cast<std::size_t>(m_Separator.GetLength()));
    // The line after the current one is read before the current one is imported: its
    // entry is kept only when the next line may take it. What that read met (a line, the
    // end, a failure) counts only when the loop comes to it, as if read there.
    WordListLine line;
    WordListLine next;
    enum class Ahead { None, Line, End, Failed } ahead = Ahead::None;
    while (true) {
      if (m_Observer) m_Observer(m_LinesRead, m_LineTotal);
      if (m_Stopped || (m_pProgress != nullptr && m_pProgress->m_Cancelled)) break;
      PumpMessages();
      if (m_pProgress != nullptr && m_pProgress->m_Cancelled) break;
      if (ahead == Ahead::Failed) {
        m_ReadFailed = true;
        break;
      }
      if (ahead == Ahead::End) break;
      if (ahead == Ahead::Line) {
        std::swap(line, next);
      } else {
        try {
          if (!m_pReader->ReadLine(line)) break;
        } catch (const CFileException&) {
          m_ReadFailed = true;
          break;
        }
      }
      // The list ends inside a line that the count at the start did not find so (it had
      // lines after it, it was ended, or there were fewer lines): the list was cut or grew
      // while it was read, and the line is the piece of one that stood there then.
      if (!line.ended && (m_LinesRead + 1 != m_LineTotal || m_LastLineEnded)) {
        m_ListChanged = true;
        break;
      }
      try {
        ahead = m_pReader->ReadLine(next) ? Ahead::Line : Ahead::End;
      } catch (const CFileException&) {
        ahead = Ahead::Failed;
      }
      // A line without its end with a line after it: the list grew while the line was read,
      // and the line is the piece that had been written then.
      if (!line.ended && ahead == Ahead::Line) {
        m_ListChanged = true;
        break;
      }
      ++m_LinesRead;
      m_NextMayTake = ahead == Ahead::Line &&
                      NextMayTakeEntry(line.Content(), next.Content(), separator, m_Tagged != 0);
      ConvertLine(line);
      if (m_LinesRead % kProgressEvery == 0) {
        CString text;
        text.Format(Text(kProgressText).GetString(), m_LinesRead, m_LineTotal, line.text.c_str());
        SetProgressText(m_pProgress, text);
      }
      CString note;
      m_PosUnknown = false;
      m_FirstLetterRaised = false;
      m_FieldCut = false;
      const Result result = ImportLine(line, note);
      if (result.outcome == Outcome::Stored && m_FieldCut) ++m_StoredShortened;
      if (result.refusal == ImportRefusal::StoreFailed) ++m_EngineStoreFailures;
      if (result.refusal == ImportRefusal::DictionaryBusy) note = Text(kDictionaryBusy);
      // The person stopped the run inside the line's store: no line after it is tried.
      if (result.refusal == ImportRefusal::Stopped) {
        note = Text(kStoreStopped);
        m_Stopped = true;
      }
      if (!WriteProtocol(result.outcome, note, line.text)) break;
      Report(result);
      // The file refuses every line after it the same way: it is named once.
      if (result.refusal == ImportRefusal::DictionaryDamaged) break;
    }
    // Fewer or more lines than counted at the start: the list changed during the run.
    const bool cancelled = m_Stopped || (m_pProgress != nullptr && m_pProgress->m_Cancelled);
    if (!cancelled && !m_ReadFailed && !m_ProtocolFailed && m_FileDamage.empty() &&
        m_LinesRead != m_LineTotal)
      m_ListChanged = true;
    if (m_ListChanged) m_ReadFailed = true;
    m_Kept.Drop();
    if (LexSetBulkDurability(handle, m_Dictionary, 0) != LEX_OK) m_StorageFailed = true;
    // The protocol is whole on the disk, in its name's place (a stopped run's too: it names
    // the lines stored), before the run reports its result.
    if (!m_ProtocolFailed) m_ProtocolError = m_pProtocol->Finish();
    if (m_ProtocolError != 0) m_ProtocolFailed = true;
    ReportList(true);
  }
  if (linesRead != nullptr) *linesRead = m_LinesRead;
  if (imported != nullptr) *imported = m_Imported;
  if (duplicates != nullptr) *duplicates = m_Duplicates;
  if (m_Stopped) return 1;
  return m_pProgress != nullptr ? m_pProgress->m_Cancelled : 0;
}

void CWordListImporter::SplitLine(char* line) {
  m_Source.Empty();
  m_Target.Empty();
  m_PosText.Empty();
  m_SubjectAreasText.Empty();
  m_SourceDescription.Empty();
  m_TargetDescription.Empty();
  m_Pos = m_DefaultPos;
  m_FieldsFound = false;
  m_PosUnknown = false;
  m_LineAreas.clear();
  m_UseLineAreas = false;
  const std::string_view text = line != nullptr ? line : "";

  CString* fields[] = {
      &m_Source,           &m_Target, &m_PosText, &m_SubjectAreasText, &m_SourceDescription,
      &m_TargetDescription};
  m_TagNamed.clear();
  ImportRefusal tagRefusal = ImportRefusal::None;
  if (wordlistlayout::NextTag(text, 0) != std::string_view::npos) m_Tagged = 1;
  if (m_Tagged) {
    bool given[std::size(fields)] = {};
    std::size_t at = text.find_first_not_of(" \t");
    while (at != std::string_view::npos && at < text.size()) {
      const wordlistlayout::Tag* tag = nullptr;
      for (const wordlistlayout::Tag& t : wordlistlayout::kTags)
        if (StartsWithNoCase(text.substr(at), t.text)) tag = &t;
      if (tag == nullptr) break;
      m_FieldsFound = true;
      const std::size_t start = at + tag->text.size();
      const std::size_t end = wordlistlayout::NextTag(text, start);
      const std::string_view value = text.substr(start, end - start);
      // A field given twice would lose one of its texts; a tag of no field would be stored
      // as part of a term. Descriptions are free text, where "<note>" may stand.
      if (tagRefusal == ImportRefusal::None && given[tag->field]) {
        tagRefusal = ImportRefusal::DoubledTag;
        m_TagNamed = text.substr(at, tag->text.size());
      }
      const bool term =
          tag->field == wordlistlayout::kSourceField || tag->field == wordlistlayout::kTargetField;
      if (const std::string_view unknown = term ? wordlistlayout::UnknownTag(value) : "";
          tagRefusal == ImportRefusal::None && !unknown.empty()) {
        tagRefusal = ImportRefusal::UnknownTag;
        m_TagNamed = unknown;
      }
      given[tag->field] = true;
      *fields[tag->field] = std::string(value).c_str();
      at = end;
    }
    // A line of separators read as tagged (a tag stands in it, or stood in a line before it)
    // gives no field: said as such, not as a line without a separator.
    const std::string_view separator(m_Separator.GetString(),
                                     static_cast<std::size_t>(m_Separator.GetLength()));
    if (!m_FieldsFound && !separator.empty() && text.find(separator) != std::string_view::npos) {
      tagRefusal = ImportRefusal::TagInSeparatedLine;
      const std::size_t tagAt = wordlistlayout::NextTag(text, 0);
      const std::size_t close = tagAt == std::string_view::npos ? tagAt : text.find('>', tagAt);
      if (tagAt != std::string_view::npos)
        m_TagNamed =
            text.substr(tagAt, close == std::string_view::npos ? close : close + 1 - tagAt);
    }
  } else {
    const std::string_view separator(m_Separator.GetString(),
                                     static_cast<std::size_t>(m_Separator.GetLength()));
    std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
    if (at != std::string_view::npos) {
      m_FieldsFound = true;
      *fields[0] = std::string(text.substr(0, at)).c_str();
      std::size_t from = at + separator.size();
      for (int field = 1; field < 6; ++field) {
        const std::size_t next = text.find(separator, from);
        if (next == std::string_view::npos) {
          *fields[field] = std::string(text.substr(from)).c_str();
          break;
        }
        *fields[field] = std::string(text.substr(from, next - from)).c_str();
        from = next + separator.size();
        // A field past the sixth has no place: folded into the description it would be
        // stored as text nobody wrote there.
        if (field == 5) {
          tagRefusal = ImportRefusal::ExtraField;
          m_TagNamed = win::Cp1252ToUtf8(text.substr(from, text.find(separator, from) - from));
        }
      }
    }
  }

  m_FieldRefusal = tagRefusal;
  for (const CString* field :
       {&m_Source, &m_Target, &m_PosText, &m_SourceDescription, &m_TargetDescription}) {
    if (m_FieldRefusal == ImportRefusal::None) m_FieldRefusal = FieldRefusal(field->view());
  }
  if (m_FieldRefusal == ImportRefusal::None)
    m_FieldRefusal = NamesRefusal(m_SubjectAreasText.view());

  CollapseWhiteSpace(m_SourceDescription);
  CollapseWhiteSpace(m_TargetDescription);
  if (!m_PosText.IsEmpty()) {
    CollapseWhiteSpace(m_PosText);
    m_PosUnknown = !m_PosText.IsEmpty();
    for (const wordlistlayout::PosName& name : wordlistlayout::kPosNames)
      if (m_PosText.CompareNoCase(name.text) == 0) {
        m_Pos = name.code;
        m_PosUnknown = false;
      }
  }
  CollapseWhiteSpace(m_SubjectAreasText);
  if (m_SubjectAreasText.IsEmpty()) return;
  m_UseLineAreas = true;
  int from = 0;
  while (from <= m_SubjectAreasText.GetLength()) {
    int comma = m_SubjectAreasText.Find(',', from);
    if (comma < 0) comma = m_SubjectAreasText.GetLength();
    CString name = m_SubjectAreasText.Mid(from, comma - from);
    CollapseWhiteSpace(name);
    if (!name.IsEmpty()) m_LineAreas.push_back(name);
    from = comma + 1;
  }
}

ImportRefusal CWordListImporter::CheckFields(CString& note) {
  if (!m_FieldsFound)
    return m_FieldRefusal == ImportRefusal::TagInSeparatedLine ? m_FieldRefusal
                                                               : ImportRefusal::NoSeparator;
  // Found before the white space was collapsed, which would hide a tab turned blank.
  if (m_FieldRefusal != ImportRefusal::None) return m_FieldRefusal;
  CollapseWhiteSpace(m_Source);
  CollapseWhiteSpace(m_Target);
  if (m_Source.IsEmpty()) return ImportRefusal::EmptySource;
  if (m_Target.IsEmpty()) return ImportRefusal::EmptyTarget;
  if (IsPhraseText(m_Source) || IsPhraseText(m_Target)) return ImportRefusal::Phrase;
  if (GetLongestWordLength(m_Source) > wordlistlayout::kLongestWord) {
    CutTo(m_Source, wordlistlayout::kLongestWord);
    note = Text(kTooLong);
    m_FieldCut = true;
  } else if (GetNotationLength(m_Source) > wordlistlayout::kLongestNotation) {
    CutTo(m_Source, wordlistlayout::kNotationCut);
    note = Text(kTooLong);
    m_FieldCut = true;
  }
  if (m_Target.GetLength() > wordlistlayout::kLongestTarget) {
    CutTo(m_Target, wordlistlayout::kLongestTarget);
    note = Text(kTooLong);
    m_FieldCut = true;
  }
  // The limits above still let through fields that the records cannot hold, which would
  // fail every store; such a field is cut until it fits.
  while (wordlistlayout::StoredSourceLength(m_Source) > wordlistlayout::kStoredSource) {
    CutTo(m_Source, m_Source.GetLength() - 1);
    note = Text(kTooLong);
    m_FieldCut = true;
  }
  while (wordlistlayout::QuotedLength(m_Target) > wordlistlayout::kStoredTarget) {
    CutTo(m_Target, m_Target.GetLength() - 1);
    note = Text(kTooLong);
    m_FieldCut = true;
  }
  if (m_Source.IsEmpty() || m_Target.IsEmpty()) return ImportRefusal::TooLongToStore;
  return ImportRefusal::None;
}

CWordListImporter::Result CWordListImporter::ImportLine(const WordListLine& line, CString& note) {
  if (line.length > wordlistlayout::kLongestLine)
    return {Outcome::Rejected, ImportRefusal::LineTooLong};
  if (line.holdsNul) return {Outcome::Rejected, ImportRefusal::ControlByte};
  if (!m_Unmapped.empty()) return {Outcome::Rejected, ImportRefusal::NotWindows1252};
  if (!m_Utf8Held.empty()) return {Outcome::Rejected, ImportRefusal::Utf8InWindows1252};
  std::string buffer(line.Content());
  SplitLine(buffer.data());
  if (const ImportRefusal refusal = CheckFields(note); refusal != ImportRefusal::None)
    return {Outcome::Rejected, refusal};
  if (m_ReadOnly) return {Outcome::SaveFailed, ImportRefusal::ReadOnly};

  const long handle = GetTransHandle();
  // The line's reads before its first change (the entry, the gender guesses of its nouns,
  // the subject areas) in one snapshot: the file's read locks are taken once for them, not
  // once for every statement. The first change lets it go and reads on inside the write;
  // at the latest it goes before the store, so that none is held while a failed store
  // waits for the person to answer.
  std::optional<HeadwordReads> reads(std::in_place, handle);
  DictBeginTransaction(handle, m_Dictionary);
  // The write first: the line's entries are locked inside it, so that another import's
  // store, which holds the write, never finds one locked by a line waiting for it.
  if (const int begun = LexBeginWrite(handle, m_Dictionary); begun != LEX_OK) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::SaveFailed, BusyFailedOrStopped(begun)};
  }
  // Every area the line's store names is resolved inside its write, the line's own and the
  // import's defaults alike: chosen once at the start, a default may since have been removed
  // by another session.
  const bool defaults =
      !m_UseLineAreas && m_pDefaultAreas != nullptr && m_pDefaultAreas->GetSize() > 0;
  CCollection lineAreas;
  if (const ImportRefusal refused = m_UseLineAreas ? ResolveLineAreas(lineAreas)
                                    : defaults     ? ResolveDefaultAreas(lineAreas)
                                                   : ImportRefusal::None;
      refused != ImportRefusal::None) {
    lineAreas.FreeAll();
    DictAbortTransaction(handle, m_Dictionary);
    return {refused == ImportRefusal::DictionaryBusy || refused == ImportRefusal::Stopped
                ? Outcome::SaveFailed
                : Outcome::Rejected,
            refused};
  }
  CCollection* areas = m_UseLineAreas || defaults ? &lineAreas : m_pDefaultAreas;

  int loadResult = 0;
  std::string headword = HeadwordOfLine();
  // Read in the line's snapshot before the entry: what stands in for its load must be what
  // the load would read here.
  const std::optional<SessionStamps> stamps =
      m_Dictionary == 0 ? SessionStamps::Now(handle) : std::nullopt;
  std::unique_ptr<CEditLemma> model =
      stamps ? m_Kept.Take(handle, headword, *stamps) : std::unique_ptr<CEditLemma>();
  if (model != nullptr) {
    CheckKept(*model, headword);
  } else {
    m_Kept.Drop();
    model = std::make_unique<CEditLemma>(m_LanguagePair, 0, headword.data(), &loadResult);
  }
  CEditLemma& entry = *model;
  // A store of an entry read in part would write over what it could not read.
  if (loadResult == LEX_E_FORMAT || UnreadableSenses(entry) > 0) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::SaveFailed, DamagedEntryOrFile(handle, m_Dictionary, m_FileDamage)};
  }
  // Nor may an entry whose load failed be stored as if it held nothing.
  if (loadResult != LEX_OK && loadResult != LEX_NOT_FOUND && loadResult != LEX_LOCKED) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::SaveFailed, BusyFailedOrStopped(loadResult)};
  }
  CEditTStruct* translation = nullptr;
  bool duplicate = false;
  CEditSense* sense =
      entry.GetSenseCount() == 0 ? nullptr : entry.FindSense(m_Pos, m_SourceDescription);
  // A verb line without description names its sense by its words as well: "anziehen"
  // neither joins the reflexive "sich anziehen" nor repeats one of its translations.
  std::optional<CString> verbLemma;
  if (sense != nullptr && m_SourceDescription.IsEmpty() && m_Pos == kVerb)
    verbLemma = VerbLemmaOfLine();
  if (verbLemma) {
    sense = entry.FindSenseWithLemma(m_Pos, *verbLemma);
    if (entry.HasTranslationOfLemma(m_Pos, *verbLemma, m_Target))
      duplicate = true;
    else if (sense != nullptr)
      translation = sense->AddTransfer(m_TargetLanguage, m_Pos, m_Target, "", 0, "");
  } else if (sense != nullptr && !m_SourceDescription.IsEmpty()) {
    if (sense->FindTransfer(m_Target) != nullptr)
      duplicate = true;
    else
      translation = sense->AddTransfer(m_TargetLanguage, m_Pos, m_Target, "", 0, "");
  } else if (sense != nullptr) {
    if (entry.HasTranslation(m_Pos, m_Target))
      duplicate = true;
    else
      translation = entry.AddTransferToPos(m_Pos, m_TargetLanguage, m_Pos, m_Target);
  }
  // Made from the line, the translation may repeat one whose stored text the line does not
  // give as such ("katze" for "Katze").
  if (translation != nullptr &&
      repeatedtranslation::RepeatsAnother(
          entry, *translation,
          {m_Pos, verbLemma ? &*verbLemma : nullptr,
           verbLemma || m_SourceDescription.IsEmpty() ? nullptr : sense,
           (m_Pos == 1 || m_Pos == 2) && m_TargetLanguage == 0 ? &m_Target : nullptr},
          m_StringOffset))
    duplicate = true;
  if (sense == nullptr && !duplicate) {
    CEditSense* added = entry.AddSense(m_Dictionary, m_SourceLanguage, m_TargetLanguage, m_Pos,
                                       m_Target, "", "", 0, "", "");
    if (added != nullptr) {
      translation = added->GetTransfer(0);
      if (!m_SourceDescription.IsEmpty() && added->m_pSense != nullptr &&
          added->m_pSense->m_pWord != nullptr)
        added->m_pSense->m_pWord->m_Description = m_SourceDescription;
      // Filed before its word had its frames, a new sense (a verb's above all) went ahead
      // of the senses of the entry; filed again it follows them, as the lines give them.
      entry.RefileSense(added);
      duplicate =
          translation != nullptr && RepeatsFiledSense(entry, headword, *added, *translation);
    }
  }
  if (duplicate) {
    lineAreas.FreeAll();
    ++m_Duplicates;
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::Duplicate, ImportRefusal::Duplicate};
  }
  if (translation != nullptr) ApplyTarget(translation, areas);
  // The record keeps only the areas that fit its 100 characters and would drop the rest
  // (or a key it cannot divide back) without a word; the line is refused whole, and the
  // areas it made go with its transaction.
  const ImportRefusal areasRefusal =
      translation != nullptr ? AreasRefusal(*translation, areas) : ImportRefusal::None;
  if (areasRefusal == ImportRefusal::AreasDoNotFit)
    m_AreasLength = std::to_string(translation->m_pTransfer->m_pWord->TransferSubjectAreasLength());
  lineAreas.FreeAll();
  if (areasRefusal != ImportRefusal::None) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::Rejected, areasRefusal};
  }
  // The numbers the check below finds free are taken by the store in the same transaction.
  const CheckedPartNumbers checked;
  // A translation whose records the word classes cannot write would fail every store.
  if (loadResult != LEX_LOCKED && translation != nullptr && translation->m_pTransfer != nullptr &&
      entry.m_pLemma != nullptr &&
      !wordlistfit::RecordsFit(*entry.m_pLemma, *translation->m_pTransfer, m_Dictionary)) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::Rejected, ImportRefusal::TooLongToStore};
  }
  reads.reset();
  StoreMark mark;
  const Result result =
      StoreEntry(entry, loadResult, translation, m_NextMayTake ? &mark : nullptr, headword);
  // Only a line that stored one sense under the headword it loaded, in the snapshot it
  // read, leaves its entry as the next load of it would find it.
  if (result.outcome == Outcome::Stored && stamps && mark.oneSense && !mark.formAdded &&
      mark.before.has_value() && mark.readBack != nullptr) {
    SessionStamps kept = *stamps;
    const auto own = std::find_if(kept.dictionaries.begin(), kept.dictionaries.end(),
                                  [](const auto& d) { return d.first == 0; });
    if (own != kept.dictionaries.end() && own->second.dataVersion == mark.before->dataVersion) {
      own->second = *mark.before;
      if (mark.readBackWhole) {
        m_Kept.KeepLoaded(std::move(mark.readBack), headword, std::move(kept));
        ++m_EntriesKept;
      } else if (m_Kept.Keep(std::move(model), *mark.readBack, headword, std::move(kept))) {
        ++m_EntriesKept;
      }
    }
  }
  return result;
}

bool CWordListImporter::RepeatsFiledSense(CEditLemma& entry, const std::string& loaded,
                                          CEditSense& added, CEditTStruct& translation) {
  // A verb whose line gives words of its frame ("als etw. dienen") is filed under the verb
  // alone ("dienen"): the line's own headword finds nothing, and the sense of the same line
  // stored before stands under the headword the new sense takes.
  if (entry.m_pLemma == nullptr) return false;
  const CString filedUnder = entry.m_pLemma->m_Headword;
  if (filedUnder.IsEmpty() || loaded == filedUnder.GetString()) return false;
  int result = 0;
  std::string filedText(filedUnder.GetString());
  CEditLemma filed(m_LanguagePair, 0, filedText.data(), &result);
  if (result != 0) return false;
  return repeatedtranslation::RepeatsAnother(
      filed, translation,
      {m_Pos, nullptr, nullptr,
       (m_Pos == 1 || m_Pos == 2) && m_TargetLanguage == 0 ? &m_Target : nullptr, &added,
       &m_TargetDescription},
      m_StringOffset);
}

void CWordListImporter::CheckKept(CEditLemma& kept, std::string& headword) {
  void* context = nullptr;
  const KeptEntryCheck check = GetKeptEntryCheckState(&context);
  if (check == nullptr) return;
  int result = 0;
  CEditLemma loaded(m_LanguagePair, 0, headword.data(), &result);
  std::string difference = entrysnapshot::FirstDifference(
      entrysnapshot::Of(kept, m_StringOffset), entrysnapshot::Of(loaded, m_StringOffset));
  if (result != 0 && difference.empty()) difference = "load answered " + std::to_string(result);
  check(context, m_LinesRead, difference);
}

void CWordListImporter::Report(const Result& result) {
  void* context = nullptr;
  const ImportLineHook hook = GetImportLineHookState(&context);
  if (hook == nullptr) return;
  ImportLineReport report;
  report.line = m_LinesRead;
  report.status = static_cast<int>(StatusOf(result.outcome));
  report.refusal = result.refusal;
  report.posTakenAsDefault = m_PosUnknown;
  report.pos = m_Pos;
  report.firstLetterRaised = m_FirstLetterRaised;
  report.shortened = result.outcome == Outcome::Stored && m_FieldCut;
  if (result.refusal == ImportRefusal::NotWindows1252) report.character = m_Unmapped;
  if (result.refusal == ImportRefusal::Utf8InWindows1252) report.character = m_Utf8Held;
  if (result.refusal == ImportRefusal::DoubledTag || result.refusal == ImportRefusal::UnknownTag ||
      result.refusal == ImportRefusal::ExtraField ||
      result.refusal == ImportRefusal::TagInSeparatedLine)
    report.character = m_TagNamed;
  if (result.refusal == ImportRefusal::TargetIndexDamaged) report.character = m_DamagedIndexLemma;
  if (result.refusal == ImportRefusal::DictionaryDamaged) report.character = m_FileDamage;
  if (result.refusal == ImportRefusal::AreasDoNotFit) report.character = m_AreasLength;
  if (result.refusal == ImportRefusal::KeyFull || result.refusal == ImportRefusal::TargetIndexFull)
    report.character = m_FullName;
  hook(context, report);
}

CWordListImporter::Result CWordListImporter::StoreEntry(CEditLemma& entry, int loadResult,
                                                        const CEditTStruct* added, StoreMark* mark,
                                                        const std::string& headword) {
  const long handle = GetTransHandle();
  if (loadResult == LEX_LOCKED) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::Locked, ImportRefusal::Locked};
  }
  // Only the save is tried again: a commit that fails has already rolled the line back and
  // ended its transaction, so saving again would write outside any transaction. The line
  // changed one sense: only that is written; a retry writes the whole entry.
  bool wholeEntry = false;
  for (int saved = entry.SaveChanges(&wholeEntry); saved != LEX_OK; saved = entry.SaveInDB(0)) {
    wholeEntry = true;
    if (saved == LEX_E_READ_ONLY) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::ReadOnly};
    }
    // One translation shared by more headwords than its index can name: named, for the
    // person to see which.
    if (saved == kTargetLemmaIndexFull) {
      m_FullName = win::Cp1252ToUtf8(entry.m_pLemma->FullTargetLemma().str());
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::TargetIndexFull};
    }
    // The records under the entry's key are full: asking to retry cannot help.
    if (IsDictionaryFull(saved)) {
      m_FullName = win::Cp1252ToUtf8(headword);
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::KeyFull};
    }
    // Another program's write held the whole dictionary past the wait: said as such, for
    // the line concerns no entry anyone edits.
    if (saved == LEX_BUSY) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, BusyFailedOrStopped(saved)};
    }
    // Another session holds the entry: the line is reported as locked, as when the load
    // meets the lock.
    if (saved == LEX_LOCKED) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::Locked, ImportRefusal::Locked};
    }
    // Nor can it mend a damaged record the store met, or a damaged index of target lemmas
    // the line's translation is filed in (named: it may be another entry's).
    if (saved == kTargetLemmaIndexDamaged) {
      m_DamagedIndexLemma = win::Cp1252ToUtf8(entry.m_pLemma->DamagedTargetLemma().str());
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::TargetIndexDamaged};
    }
    if (saved == LEX_E_FORMAT) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, DamagedEntryOrFile(handle, m_Dictionary, m_FileDamage)};
    }
    // A stop signal ends the engine's statement: the store failed because the person
    // stopped the run, and asking whether to retry it would undo the stop.
    if (win::StopSignal() != 0) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::Stopped};
    }
    // A file met damaged as a whole fails every store the same way: asking cannot help.
    if (LexFileDamage(handle, m_Dictionary)[0] != '\0') {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, DamagedEntryOrFile(handle, m_Dictionary, m_FileDamage)};
    }
    const HWND owner = m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr;
    const int answer = ShowMessageEx(owner, static_cast<UINT>(kSaveError + m_StringOffset),
                                     MB_RETRYCANCEL | MB_ICONSTOP);
    if (answer != IDRETRY) {
      DictAbortTransaction(handle, m_Dictionary);
      return {Outcome::SaveFailed, ImportRefusal::StoreFailed};
    }
  }
  // What the word classes made of the line is known only once stored: read back inside the
  // line's transaction, a line whose words would not come back is undone.
  // A line that stored one sense under the headword it loaded may keep its entry for the
  // next line: the read-back's load is what that line would load.
  const bool formAdded = entry.m_pLemma != nullptr && entry.m_pLemma->m_Headword != m_Source;
  const bool keepable = mark != nullptr && !wholeEntry && !formAdded && !headword.empty();
  std::unique_ptr<CEditLemma> readBack;
  bool readBackWhole = false;
  const wordskept::Kept kept = keepable ? WordsComeBack(entry, added, &readBack, &readBackWhole)
                                        : WordsComeBack(entry, added);
  if (kept == wordskept::Kept::Changed) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::Rejected, ImportRefusal::WordsWouldChange};
  }
  // An entry filed under another form than the line gave (a reflexive "se reposer" under
  // "reposer") is found by what the line said.
  if (formAdded && LexAddWordForm(handle, m_Dictionary, m_Source.GetString(),
                                  entry.m_pLemma->m_Headword.GetString()) == LEX_E_IO) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::SaveFailed, StoreFailedOrStopped()};
  }
  // Dictionary 0 as this line leaves it: inside the write transaction no other connection
  // commits, and this one's commit moves neither number.
  std::optional<LexChangeStamp> before;
  LexChangeStamp stamp;
  if (keepable && LexGetChangeStamp(handle, m_Dictionary, &stamp) == LEX_OK) before = stamp;
  if (DictEndTransaction(handle, m_Dictionary) != LEX_OK) {
    DictAbortTransaction(handle, m_Dictionary);
    return {Outcome::SaveFailed, StoreFailedOrStopped()};
  }
  if (mark != nullptr) *mark = {!wholeEntry, formAdded, before, std::move(readBack), readBackWhole};
  ++m_Imported;
  m_FirstLetterRaised = kept == wordskept::Kept::FirstLetterRaised;
  return {Outcome::Stored, ImportRefusal::None};
}

std::optional<CString> CWordListImporter::VerbLemmaOfLine() {
  // From a sense made in an entry of its own that is never stored: the senses stored under
  // the headword take no part in it, so none is read.
  CEditLemma probe(m_LanguagePair, m_Source.GetString());
  CEditSense* made = probe.AddSense(m_Dictionary, m_SourceLanguage, m_TargetLanguage, m_Pos,
                                    m_Target, "", "", 0, "", "");
  if (made == nullptr) return std::nullopt;
  return CEditLemma::SourceLemmaOf(made);
}

std::string CWordListImporter::HeadwordOfLine() {
  std::string source(m_Source.GetString());
  const long handle = GetTransHandle();
  char index[kIndexTextSize];
  index[0] = '\0';
  if (DictGetLemmaIndexes(handle, m_Dictionary, source.c_str(), LEX_MODE_EXACT, index, nullptr) !=
      LEX_NOT_FOUND)
    return source;
  // A line's sense filed under another headword (a reflexive "sich anziehen" under
  // "anziehen") left its words as a form of that headword: the same line again must find
  // that sense, or every import of the list would add it once more. A form whose headword
  // holds no sense of these words (a plural "Häuser" of "Haus") keeps an entry of its own.
  char base[LEX_MAX_BASE_FORM] = {};
  if (GetLemma(handle, source.c_str(), base, 0) != LEX_OK || source == base) return source;
  int result = 0;
  CEditLemma filed(m_LanguagePair, 0, base, &result);
  for (int i = 0; i < filed.m_Senses.GetSize(); ++i) {
    auto* view = static_cast<CEditSense*>(filed.m_Senses.GetAt(i));
    if (view != nullptr && view->m_pSense != nullptr &&
        view->m_pSense->m_Dictionary == m_Dictionary && CEditLemma::SourceLemmaOf(view) == m_Source)
      return base;
  }
  return source;
}

wordskept::Kept CWordListImporter::WordsComeBack(CEditLemma& stored, const CEditTStruct* added,
                                                 std::unique_ptr<CEditLemma>* readBack,
                                                 bool* whole) {
  using wordskept::Kept;
  if (stored.m_pLemma == nullptr) return Kept::Same;
  // The number the store gave the line's translation: its record read back is looked at
  // first, and when it shows the line's words as given the answer is that of the whole
  // search below, which stops at the first such translation. Otherwise every translation
  // of the senses of the line's part of speech is looked at, as before.
  const int addedNumber = added != nullptr && added->m_pTransfer != nullptr
                              ? added->m_pTransfer->m_TransferPart.number
                              : 0;
  std::string headword(stored.m_pLemma->m_Headword.GetString());
  // Only a German noun's first letter is raised by its word class.
  const bool noun = m_Pos == 1 || m_Pos == 2;
  const bool raiseSource = noun && m_SourceLanguage == 0;
  const bool raiseTarget = noun && m_TargetLanguage == 0;
  constexpr int kEveryField = 0xffff;
  const std::string_view sourceLine =
      WithoutInfinitiveMark(m_Source.view(), m_SourceLanguage, m_Pos);
  const std::string_view targetLine =
      WithoutInfinitiveMark(m_Target.view(), m_TargetLanguage, m_Pos);

  // A proper noun may come back as a noun (the French word classes file it so): its words
  // are what counts here.
  const auto senseCounts = [&](CEditSense* sense) {
    const int pos = sense == nullptr ? 0 : sense->GetPos();
    return pos == m_Pos || (noun && (pos == 1 || pos == 2));
  };
  CString shownHeadword;
  const auto sourceKept = [&](CEditSense* sense) {
    std::vector<std::string_view> source = {headword, shownHeadword.view()};
    // Mostly the headwords show the line's words already: the word's XML is made only when
    // they do not. The words the XML adds come after theirs, so the answer is the same.
    if (wordskept::Compare(sourceLine, source, raiseSource) == Kept::Same) return Kept::Same;
    std::string xmlWords;
    if (sense->m_pSourceEditWord != nullptr) {
      xmlWords = wordskept::XmlWordsText(
          sense->m_pSourceEditWord->ToXml(m_Pos, 0, kEveryField, kEveryField, m_StringOffset)
              .view());
      source.push_back(xmlWords);
    }
    return wordskept::Compare(sourceLine, source, raiseSource);
  };
  // Changed also when the lemma shown holds a word the line did not give.
  const auto targetKept = [&](CEditTStruct* translation, int t) {
    // Mostly the lemma alone shows the line's words: the XML with every field (conjugation,
    // syntax, descriptions) is made only when it does not. The lemma is the same element
    // there and every word that XML adds comes on top, so the answer is the same.
    const std::string lemma = wordskept::XmlElementText(
        translation
            ->ToXml(0, t, m_Pos, 0, kEveryField, kShowHeadword, m_StringOffset, m_LanguagePair)
            .view(),
        "targetlemma");
    if (wordskept::Compare(targetLine, {lemma}, raiseTarget) == Kept::Same)
      return wordskept::AddsWords(lemma, targetLine, raiseTarget) ? Kept::Changed : Kept::Same;
    const CString xml = translation->ToXml(0, t, m_Pos, 0, kEveryField, kEveryField, m_StringOffset,
                                           m_LanguagePair);
    const Kept kept =
        wordskept::Compare(targetLine, {wordskept::XmlWordsText(xml.view())}, raiseTarget);
    if (kept != Kept::Changed &&
        wordskept::AddsWords(wordskept::XmlElementText(xml.view(), "targetlemma"), targetLine,
                             raiseTarget))
      return Kept::Changed;
    return kept;
  };

  const auto addedComesBack = [&](CEditLemma& back) {
    for (int i = 0; addedNumber > 1 && i < back.m_Senses.GetSize(); ++i) {
      auto* sense = static_cast<CEditSense*>(back.m_Senses.GetAt(i));
      if (!senseCounts(sense)) continue;
      for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
        auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
        if (translation == nullptr || translation->m_pTransfer == nullptr ||
            translation->m_pTransfer->m_StandInNumber ||
            translation->m_pTransfer->m_TransferPart.number != addedNumber)
          continue;
        if (sourceKept(sense) == Kept::Same && targetKept(translation, t) == Kept::Same)
          return true;
      }
    }
    return false;
  };

  // The translation is read back first, alone in the sense it was stored under, as the
  // whole entry's load makes them (its words do not depend on the others): an entry of
  // many senses and translations is read whole only when the line's words do not come back
  // there. The headword shows the same whichever sense leads, unless an aspirated h may
  // mark it.
  const int addedPart = added != nullptr && added->m_pTransfer != nullptr
                            ? added->m_pTransfer->m_TransferPart.sourcePartNumber
                            : 0;
  const bool shownAlike = headword.empty() || (headword[0] != 'h' && headword[0] != 'H');
  int result = 0;
  if (addedNumber > 1 && addedPart > 0 && shownAlike) {
    // Asked for what it loaded, the sense comes with all its translations, as the next
    // line's load reads it; the others do not change the answer below.
    auto part = std::make_unique<CEditLemma>(m_LanguagePair, 0, headword.data(), &result, addedPart,
                                             readBack != nullptr ? 0 : addedNumber);
    part->GetHeadwordDisplayText(shownHeadword);
    if (addedComesBack(*part)) {
      if (readBack != nullptr && result == LEX_OK) *readBack = std::move(part);
      return Kept::Same;
    }
  }
  auto loaded = std::make_unique<CEditLemma>(m_LanguagePair, 0, headword.data(), &result);
  CEditLemma& back = *loaded;
  if (readBack != nullptr && result == LEX_OK) {
    *readBack = std::move(loaded);
    if (whole != nullptr) *whole = true;
  }
  back.GetHeadwordDisplayText(shownHeadword);
  if (addedComesBack(back)) return Kept::Same;

  Kept best = Kept::Changed;
  for (int i = 0; i < back.m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(back.m_Senses.GetAt(i));
    if (!senseCounts(sense)) continue;
    const Kept source = sourceKept(sense);
    if (source == Kept::Changed) continue;
    for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
      auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
      if (translation == nullptr) continue;
      const Kept target = targetKept(translation, t);
      if (target == Kept::Changed) continue;
      // A translation shown as the line gave it answers before one with a letter raised.
      if (source == Kept::Same && target == Kept::Same) return Kept::Same;
      best = Kept::FirstLetterRaised;
    }
  }
  return best;
}

ImportRefusal CWordListImporter::ResolveArea(const char* key, const CString& name,
                                             CCollection& areas) {
  const long handle = GetTransHandle();
  // Looked up, or made, inside the line's write: another session cannot remove the area
  // between here and the line's store, which holds its key.
  SGRecord record{};
  const int resolved = key != nullptr ? DictResolveSGKey(key, name, handle, m_Dictionary, &record)
                                      : DictResolveSG(name, handle, m_Dictionary, &record);
  if (resolved == LEX_BUSY) return BusyFailedOrStopped(resolved);
  if (resolved != 0 && resolved != 2) return ImportRefusal::SubjectArea;
  // Two names of one area (the same name twice, in another case or language) give the
  // translation that area once.
  for (int i = 0; i < areas.GetSize(); ++i)
    if (win::CompareNoCase1252(static_cast<const CWordSubjectArea*>(areas.GetAt(i))->m_Key,
                               record.key) == 0)
      return ImportRefusal::None;
  const int language = InterfaceLanguage(m_StringOffset);
  const char* shown = record.names[language][0] != '\0' ? record.names[language] : record.names[0];
  areas.Add(new CWordSubjectArea(shown, record.key));
  return ImportRefusal::None;
}

ImportRefusal CWordListImporter::ResolveLineAreas(CCollection& areas) {
  for (const CString& name : m_LineAreas)
    if (const ImportRefusal refused = ResolveArea(nullptr, name, areas);
        refused != ImportRefusal::None)
      return refused;
  return ImportRefusal::None;
}

ImportRefusal CWordListImporter::ResolveDefaultAreas(CCollection& areas) {
  for (int i = 0; i < m_pDefaultAreas->GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(m_pDefaultAreas->GetAt(i));
    if (const ImportRefusal refused = ResolveArea(area->m_Key, area->m_Name, areas);
        refused != ImportRefusal::None)
      return refused;
  }
  return ImportRefusal::None;
}

void CWordListImporter::ApplyTarget(CEditTStruct* translation, CCollection* areas) {
  if (translation->m_pTargetEditWord != nullptr) {
    translation->m_pTargetEditWord->SetSubjectAreas(areas);
  } else if (translation->m_pTransfer != nullptr && translation->m_pTransfer->m_pWord != nullptr) {
    CWord* word = translation->m_pTransfer->m_pWord;
    word->DeleteAllSubjectAreas();
    for (int i = 0; areas != nullptr && i < areas->GetSize(); ++i) {
      const auto* area = static_cast<const CWordSubjectArea*>(areas->GetAt(i));
      word->m_SubjectAreas.Add(new CWordSubjectArea(area->m_Name, area->m_Key));
    }
  }
  if (!m_TargetDescription.IsEmpty() && translation->m_pTransfer != nullptr &&
      translation->m_pTransfer->m_pWord != nullptr)
    translation->m_pTransfer->m_pWord->m_Description = m_TargetDescription;
}

UINT CWordListImporter::StatusOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Stored:
      return kStored;
    case Outcome::SaveFailed:
      return kSaveFailed;
    case Outcome::Rejected:
      return kRejected;
    case Outcome::Duplicate:
      return kDuplicate;
    case Outcome::Locked:
      return kLocked;
  }
  return kRejected;
}

bool CWordListImporter::WriteProtocol(Outcome outcome, const CString& note,
                                      const std::string& line) {
  CString text = Text(static_cast<int>(StatusOf(outcome)));
  text += "-";
  text += note;
  text += ": ";
  text += std::string_view(line);
  if (line.empty() || line.back() != '\n') text += "\n";
  // The platform's line ends; one write per line, so that a killed import's protocol names
  // every line it stored, and ends at a line's end.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.GetLength()) + 2);
  for (const char c :
       std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength()))) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  m_ProtocolError = m_pProtocol->Write(bytes);
  m_ProtocolFailed = m_ProtocolError != 0;
  if (!m_ProtocolFailed) ++m_ProtocolLines;
  return !m_ProtocolFailed;
}
