// export --wordlist F: your dictionary as a word list that the import reads back into the
// same entries. The export dialog writes the XML of every entry with every field (its
// options dialog with all boxes checked) into a scratch file of this run beside F (beside
// your dictionary when F is no plain file), which is read back, turned into tagged lines
// (CTaggedListWriter) and removed; F is written whole or not at all. A progress bar on
// standard error follows the entries built; the first Ctrl-C (hang-up, termination)
// cancels the export and leaves F as it was (a second hurries that). What the lines
// cannot carry is listed on standard error and makes the exit status 1, the rest is still
// written. An entry the XML export left out (its XML did not build) is listed too.
// Before F is written the lines are imported into a scratch dictionary beside it and that
// dictionary's XML compared with the export entry by entry: a translation that comes back
// otherwise (a phrasal verb without its particle, say) is listed as not round-trippable,
// not written; only the entries with such a change are imported again to check them. The
// lines carry the headwords as stored (the dialog names each entry it writes), each paired
// with its entry of the XML; should the pairing fail, nothing is written. The XML is read
// an entry at a time, the check builds one entry at a time and the lines wait in a scratch
// file without a name, so the run holds per entry its headword and little more.

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/parlora/commands.h"
#include "apps/parlora/countingwriter.h"
#include "apps/parlora/damagedentry.h"
#include "apps/parlora/damagedindex.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/filepaths.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/outputfile.h"
#include "apps/parlora/progressbar.h"
#include "apps/parlora/refusalcause.h"
#include "apps/parlora/scratchsweeps.h"
#include "apps/parlora/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "platform/files/heldfolder.h"
#include "platform/files/scratchname.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/win/process.h"
#include "shell/export/exportexports.h"
#include "shell/import/roundtrip.h"
#include "shell/import/taggedlistwriter.h"

namespace parlora {
namespace {

using Refusal = CTaggedListWriter::Refusal;

const char* ReasonText(Refusal reason) {
  switch (reason) {
    case Refusal::kLineBreak:
      return "a line break in a field";
    case Refusal::kControl:
      return "a control character in a field";
    case Refusal::kStar:
      return "a '*' in a description";
    case Refusal::kCommaInArea:
      return "a subject-area name with a comma";
    case Refusal::kTag:
      return "a tag of the word-list layout in a field";
    case Refusal::kLineTooLong:
      return "its line would be longer than 1999 bytes";
    case Refusal::kWhiteSpace:
      return "white space the import would collapse";
    case Refusal::kImportRejects:
      return "a text the import rejects";
    case Refusal::kImportCuts:
      return "a text the import would shorten";
    case Refusal::kPartOfSpeech:
      return "a part of speech the word list has no code for";
    case Refusal::kHeadwordAreas:
      return "subject areas on the headword's side";
    case Refusal::kNoTranslation:
      return "a sense without translations";
    case Refusal::kDuplicate:
      return "the import would take it for a duplicate";
    case Refusal::kNotRoundTrippable:
      return "not round-trippable: imported back it comes out otherwise";
  }
  return "";
}

// A scratch file of this run beside a path: a name of its own (the process and a random
// part), created new in the folder held, so that no other run's file is taken over, and
// removed when it goes out of scope while its name holds what this run put there. Its path
// reaches the held folder itself, for the export dialog that writes it by name.
class ScratchFile {
 public:
  ScratchFile(const std::string& beside, ScratchSweeps& sweeps) : m_folder(beside) {
    // Named as every scratch file, so that a later run finds one a kill left.
    sweeps.Sweep(FolderOf(FullPath(beside)));
    if (m_folder.IsOpen()) m_file = m_folder.CreateScratch(m_folder.Name(), ".xml.part", m_name);
    if (!m_file)
      throw CommandError("cannot make a scratch file beside \"" + beside +
                         "\": " + RefusalCause(m_folder.IsOpen() ? errno : m_folder.Error()));
    m_path = m_folder.Path() + "/" + m_name;
  }
  ~ScratchFile() { m_folder.RemoveScratch(m_name, m_file.Get()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  win::HeldFolder m_folder;
  win::Descriptor m_file;
  std::string m_name;
  std::string m_path;
};

// Every display name of the subject areas the dictionaries know.
std::vector<CString> AreaNames(long handle) {
  std::vector<CString> names;
  auto take = [&names](const SGList* list) {
    for (int i = 0; list != nullptr && i < list->count; ++i)
      for (const char* name : list->records[i].names)
        if (name[0] != '\0') names.emplace_back(name);
  };
  take(GetGlobalSGList(handle));
  SGList* own = nullptr;
  DictGetSGList(handle, 0, &own);
  take(own);
  FreeSGList(own);
  return names;
}

// The XML export of your dictionary (in the file given), every field shown: the headwords
// it left out because their XML did not build; and the stored headwords of the entries it
// holds, in its order.
struct XmlExportResult {
  MemolexSettings settings;  // those the export was built with
  std::vector<std::string> leftOut;
  std::vector<std::string> notLoaded;  // walked headwords whose entry did not load
  std::vector<std::string> damaged;    // rows the walk stepped over as damaged
  std::vector<CString> headwords;
  // The last headword read when the walk could not read the next one (a damaged index):
  // the entries after it are not in the export.
  std::optional<std::string> stoppedAfter;
  int walkError = 0;
};

XmlExportResult XmlExport(CommandContext& context, const std::string& path,
                          const std::string& shown) {
  UiDriver& ui = UiDriver::Current();
  StartExportDlg(context.session.Handle(), nullptr, nullptr, nullptr);
  CExportDlg* dialog = GetExportDlg();
  if (dialog == nullptr) throw CommandError("the export dialog did not open");
  struct Stop {
    ~Stop() { StopExportDlg(0); }
  } stop;
  if (dialog->GetEntryCount() <= 0) {
    // No count read for the file's damage: that is named, not an empty dictionary.
    if (const std::optional<std::string> damage = DamagedFileText(context.session.Handle()))
      throw CommandError(*damage + "; " + shown + " was not written");
    throw CommandError("your dictionary is empty; nothing was exported");
  }
  DialogPlayer player(*dialog);
  ui.ExpectDialog(0, [](DialogPlayer& options) {
    for (int i = 0; i < CExportOptionsDlg::kBoxCount; ++i)
      options.Check(CExportOptionsDlg::kBoxes[i].id, true);
    options.Click(IDOK);
  });
  ui.ExpectFileDialog(ArgumentToWindows1252(path));
  // Nobody is asked: a box the export meets (a file it cannot write) is answered and said,
  // naming the person's file rather than the scratch.
  LineEndingResponder responder(&context.err);
  responder.ShowAs(ArgumentToWindows1252(path), ArgumentToWindows1252(shown));
  // Each entry the writer builds is a step of the bar; after a Ctrl-C the rest are left.
  ScopedProgressBar bar("entries");
  const CountingEntryWriter counting(dialog->GetEntryCount());
  XmlExportResult result;
  result.headwords.reserve(static_cast<std::size_t>(dialog->GetEntryCount()));
  dialog->SetWrittenHeadwordHook(
      [&result](const CString& stored) { result.headwords.push_back(stored); });
  player.Click(CExportDlg::kFile);
  PumpMessages();
  bar.Bar().EndLine();
  const bool written = dialog->GetWrittenState() == 1;
  if (ui.PendingCount() != 0) ui.Reset();
  // A dictionary whose index stands in another order hides entries from the walk: the file's
  // index is named, not the sound entry the walk stood on.
  if (const std::optional<std::string> index = DamagedFileText(context.session.Handle()))
    throw CommandError(*index + "; " + shown + " was not written");
  if (!written) {
    // Damaged rows only: they are the reason.
    const CStringList& damaged = dialog->GetDamaged();
    if (!damaged.IsEmpty())
      throw CommandError("the XML export of your dictionary was not written: " +
                         DamagedEntryText(damaged.GetHead().view()));
    const int error = dialog->GetWriteError();
    throw CommandError("the XML export of your dictionary was not written" +
                       (error != 0 ? ": " + RefusalCause(error) : std::string()));
  }
  // The list goes with the dialog when it is stopped.
  const CStringList& leftOut = dialog->GetLeftOut();
  for (POSITION pos = leftOut.GetHeadPosition(); pos != nullptr;)
    result.leftOut.push_back(leftOut.GetNext(pos).str());
  const CStringList& notLoaded = dialog->GetNotLoaded();
  for (POSITION pos = notLoaded.GetHeadPosition(); pos != nullptr;)
    result.notLoaded.push_back(notLoaded.GetNext(pos).str());
  const CStringList& damaged = dialog->GetDamaged();
  for (POSITION pos = damaged.GetHeadPosition(); pos != nullptr;)
    result.damaged.push_back(damaged.GetNext(pos).str());
  if ((result.walkError = dialog->GetWalkError()) != 0)
    result.stoppedAfter = dialog->GetLastHeadword().str();
  result.settings = MemolexGetSettings();
  return result;
}

// Entries the XML export left out, each with its reason: one another session holds is
// said to be edited, as every other command says it.
void NameLeftOut(CommandContext& context, const XmlExportResult& exported) {
  const auto name = [&context](const std::string& word, const char* reason) {
    context.err << "  " << LeftOutEntryText(context.session, word, reason) << "\n";
  };
  for (const std::string& word : exported.leftOut) name(word, "its entry XML could not be built");
  for (const std::string& word : exported.notLoaded) name(word, "its entry did not load");
  for (const std::string& word : exported.damaged)
    context.err << "  " << DamagedEntryText(word) << "\n";
}

}  // namespace

int RunWordListExport(CommandContext& context, const Invocation& invocation) {
  if (!invocation.words.empty() || invocation.Has("--dialect") || invocation.Has("--xml") ||
      invocation.Has("--dic"))
    throw UsageError("export: --wordlist goes without words, --dialect, --xml and --dic");
  const std::string target = invocation.Value("--wordlist").value_or("");
  const SessionPaths& paths = context.session.Paths();
  OutputStream output(target, context.session.Sweeps());
  // A target written straight (a device, a pipe) has no folder for the scratch files.
  const std::string beside = output.ScratchPath().empty() ? paths.userDictionary : target;
  std::ostream& report = output.ToStandardOutput() ? context.err : context.out;
  const ScratchFile xml(beside, context.session.Sweeps());

  const CtrlCStopsRun interrupts;
  const auto checkCancelled = [&] {
    if (interrupts.Stopped())
      throw CommandError("the export was cancelled; " + target + " was not written");
  };
  CTaggedListWriter writer(AreaNames(context.session.Handle()), beside);
  XmlExportResult exported = XmlExport(context, xml.Path(), target);
  checkCancelled();
  const auto cannotRead = [&xml] {
    return CommandError("cannot read the XML export \"" + xml.Path() + "\"");
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(xml.Path().c_str(), "rb"),
                                                             &std::fclose);
  if (file == nullptr) throw cannotRead();
  const CTaggedListWriter::Outcome added = writer.AddExportFrom(
      [&file](char* buffer, int size) {
        const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file.get());
        return got == 0 && std::ferror(file.get()) != 0 ? -1 : static_cast<int>(got);
      },
      exported.headwords);
  if (std::ferror(file.get()) != 0) throw cannotRead();
  std::vector<CString>().swap(exported.headwords);  // the writer keeps its own
  switch (added) {
    case CTaggedListWriter::Outcome::kAdded:
      break;
    case CTaggedListWriter::Outcome::kNoExport:
      // An export that left every entry out holds none to read: why is said per entry.
      if (!exported.leftOut.empty() || !exported.notLoaded.empty() || !exported.damaged.empty()) {
        context.err << "parlora: not in the word list:\n";
        NameLeftOut(context, exported);
        throw CommandError("no entry of your dictionary could be exported; " + target +
                           " was not written");
      }
      throw CommandError("the XML export of your dictionary could not be read");
    case CTaggedListWriter::Outcome::kNoScratch:
      throw CommandError("cannot keep the lines in a scratch file beside \"" + beside + "\"; " +
                         target + " was not written");
    case CTaggedListWriter::Outcome::kHeadwordsDiffer:
      throw CommandError("the XML export does not match your dictionary's headwords (" +
                         ForTerminal(writer.Mismatch().str()) + "); " + target +
                         " was not written");
  }
  const std::vector<std::string>& missing = exported.leftOut;

  // The lines are imported back into a scratch dictionary and built into XML as the export
  // was: a translation that comes back otherwise is refused rather than written.
  const ImportedBackSettings settings{exported.settings.languagePair,
                                      exported.settings.interfaceLanguage,
                                      exported.settings.sourceMask, exported.settings.targetMask};
  // Round by round, the entries whose lines are still to be checked: at first all, then
  // those with a line that came back otherwise.
  for (std::vector<std::size_t> entries = writer.EntriesToCheck(); !entries.empty();
       entries = writer.EntriesToCheck()) {
    KeyRecording recording = writer.RecordingFor(entries);
    const bool checked = ImportedBackEntries(
        [&](const std::function<bool(std::string_view)>& write) {
          std::string lines;
          for (const std::size_t entry : entries) {
            lines.clear();
            writer.AppendLinesOf(entry, lines);
            if (!lines.empty() && !write(lines)) return false;
          }
          return true;
        },
        // The round's headwords are the writer's, not a copy: a round may take them all.
        entries.size(),
        [&](std::size_t index) -> const CString& { return writer.Headwords()[entries[index]]; },
        settings, beside,
        [&](std::size_t index, std::string_view back) {
          writer.KeepWhatComesBack(entries[index], back);
        },
        // A round over a large list takes minutes: a Ctrl-C or SIGTERM ends it at once.
        [] { return StopRequested(); }, &recording);
    checkCancelled();
    if (!checked || writer.Failed())
      throw CommandError("the word list could not be imported back to check it; " + target +
                         " was not written");
    writer.RoundRecorded(recording);
  }

  const bool written = writer.WriteLines([&output](std::string_view lines) {
    return std::fwrite(lines.data(), 1, lines.size(), output.Get()) == lines.size();
  });
  // A write that failed is Commit's to tell; lines the scratch file did not give back are ours.
  if (!written && writer.Failed())
    throw CommandError("the lines could not be read back from their scratch file; " + target +
                       " was not written");
  output.Commit();
  const std::size_t refused = writer.Refusals().size() + missing.size() +
                              exported.notLoaded.size() + exported.damaged.size() +
                              (exported.stoppedAfter ? 1 : 0);
  // Each line below gives its own cause: an entry left out as damaged was never imported back.
  if (refused != 0) context.err << "parlora: not in the word list:\n";
  for (const CTaggedListWriter::Refused& r : writer.Refusals()) {
    context.err << "  " << ForTerminal(r.headword.str());
    if (!r.translation.IsEmpty()) context.err << " / " << ForTerminal(r.translation.str());
    context.err << ": " << ReasonText(r.reason) << "\n";
  }
  NameLeftOut(context, exported);
  if (exported.stoppedAfter) {
    context.err << "  the entries after " << ForTerminal(*exported.stoppedAfter)
                << ": the next headword could not be read (a damaged index, engine result "
                << exported.walkError << ")\n";
  }
  report << "Exported " << writer.LineCount() << " translations of your dictionary to " << target
         << " as a word list";
  if (refused != 0) report << "; " << refused << " not (listed on standard error)";
  report << "\n";
  return refused == 0 ? 0 : kExitFailure;
}

}  // namespace parlora
