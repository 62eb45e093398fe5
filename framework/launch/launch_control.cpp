#include "framework/launch/launch_control.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "framework/archives/bag_paths.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/base/paths.h"
#include "framework/launch/copydata_window.h"
#include "framework/launch/execute_thread.h"
#include "framework/launch/launch_command.h"
#include "framework/launch/launch_ini.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/program_file.h"
#include "framework/launch/sha256.h"
#include "framework/launch/zip_archive.h"
#include "platform/classlib/cwnd.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/timer.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/copydatalink.h"
#include "platform/win/filetimes.h"
#include "platform/win/manualevent.h"

#ifndef WF_FILE_VERSION
#define WF_FILE_VERSION ""
#endif

// The carrier's threads reach the control through the gate; the control closes it when it
// goes, so a message that arrives late finds nobody instead of a freed control.
struct TLaunchControl::Gate {
  TLaunchControl* owner = nullptr;
};

namespace {

uint32_t NextMessageWindowId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

bool StartsWithHttps(const AnsiString& Location) {
  static const char kHttps[] = "https://";
  if (Location.size() < sizeof kHttps - 1) return false;
  for (size_t i = 0; i + 1 < sizeof kHttps; ++i) {
    const char c = Location[i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kHttps[i]) return false;
  }
  return true;
}

AnsiString LowerHex(AnsiString Text) {
  for (char& c : Text) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return Text;
}

// The part after the last "/", "\" or ":", with the extension ".exe".
AnsiString LocalProgramNameOf(const AnsiString& Location) {
  const size_t cut = Location.find_last_of("/\\:");
  AnsiString name = cut == AnsiString::npos ? Location : Location.substr(cut + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != AnsiString::npos) name.resize(dot);
  return name + ".exe";
}

WideString ItemPath(const WideString& Folder, const WideString& ItemName) {
  WideString path = Folder;
  for (const char16_t c : ItemName) path.push_back(c == u'/' ? u'\\' : c);
  return path;
}

}  // namespace

TLaunchControl::TLaunchControl(TComponent* AOwner)
    : TComponent(AOwner),
      stopEvent_(std::make_unique<win::ManualEvent>(false)),
      gate_(std::make_shared<Gate>()) {
  gate_->owner = this;
  window_ = std::make_unique<TCopyDataWindow>(*this);
  host_ = std::make_unique<win::CopyDataHost>(
      NextMessageWindowId(), [gate = gate_](const win::CarriedMessage& m) -> int64_t {
        if (m.message != WM_COPYDATA) return 0;
        int64_t result = 0;
        TThread::Synchronize(nullptr, [&] {
          TLaunchControl* control = gate->owner;
          if (control == nullptr || !control->window_) return;
          COPYDATASTRUCT data;
          data.dwData = static_cast<ULONG_PTR>(m.dwData);
          data.cbData = static_cast<DWORD>(m.data.size());
          data.lpData = const_cast<char*>(m.data.data());
          result = ::SendMessage(control->window_->m_hWnd, WM_COPYDATA,
                                 static_cast<WPARAM>(m.wParam), reinterpret_cast<LPARAM>(&data));
        });
        return result;
      });
  timer_ = std::make_unique<TTimer>();
  timer_->SetInterval(500);
  // The timer's tick is where synchronised calls of the execute thread are served; the
  // control uses it to let go of an execute thread that has ended.
  timer_->SetOnTimer([this](TObject*) { ReleaseFinishedThread(); });
  fileVersion_ = GetOwnFileVersion();
  log_.Add("Version: " + fileVersion_);
  BaggageItem = "_EX.ADB";
}

TLaunchControl::~TLaunchControl() {
  destroying_ = true;
  if (programWindow_ != 0 && thread_) SendCloseRequest();
  if (thread_) {
    if (TerminateOnDestroy) CloseProgramWindows();
    stopEvent_->Set();
    thread_.reset();
  }
  finished_.reset();
  gate_->owner = nullptr;
  host_.reset();
  window_.reset();
  timer_.reset();
}

AnsiString TLaunchControl::GetOwnFileVersion() { return WF_FILE_VERSION; }

uint64_t TLaunchControl::MessageWindowNumber() const { return host_->WindowNumber(); }

int64_t TLaunchControl::Perform(unsigned Msg, uint64_t WParam, int64_t /*LParam*/) {
  switch (Msg) {
    case kLaunchMessage:
      return Launch();
    case kTestBandwidthMessage:
      if (TestBandwidthHandler) TestBandwidthHandler(*this, static_cast<int>(WParam));
      return 0;
    case kMonitorClosedMessage:
      if (MonitorClosedHandler) MonitorClosedHandler(*this);
      return 0;
    default:
      return 0;
  }
}

void TLaunchControl::SetExecutable(const AnsiString& Value) {
  if (Value == executable_) return;
  StopLaunch();
  executable_ = Value;
  programLocation_ = UnescapePercentA(Value);
  localProgramName_ = LocalProgramNameOf(programLocation_);
}

void TLaunchControl::SetStatus(const AnsiString& Text) { status_ = Text; }

int TLaunchControl::Fail(const AnsiString& Message) {
  log_.Add(Message);
  SetStatus("Error!");
  return 0;
}

void TLaunchControl::SendCloseRequest() {
  win::CarriedMessage m;
  m.target = programWindow_;
  m.message = WM_COPYDATA;
  m.dwData = kCopyDataClose;
  // A program that does not answer must not hold the launcher.
  host_->Send(m, kCopyDataTimeoutMs);
}

void TLaunchControl::StopLaunch() {
  if (programWindow_ != 0) SendCloseRequest();
  programWindow_ = 0;
  stopEvent_->Set();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void TLaunchControl::CloseProgramWindows() {
  const int pid = processId_;
  if (pid == 0) return;
  win::CarriedMessage m;
  const uint64_t window = programWindow_;
  m.target = win::WindowNumberProcess(window) == pid ? window : win::MakeWindowNumber(pid, 0);
  m.message = WM_CLOSE;
  host_->Post(m);
}

int TLaunchControl::Launch() {
  if (executable_.empty()) return Fail("No executable specified!");
  log_.Add("Loading...");
  SetStatus("Loading...");
  try {
    // Target folder: the settings file, the property, or the learning-platform folder.
    AnsiString fromIni;
    WideString wytLms;
    try {
      wytLms = GetWytLmsFolder();
    } catch (const Exception&) {
      // No such folder on this machine: no settings file either.
    }
    if (!wytLms.empty()) {
      AnsiString why;
      if (ReadLaunchIniTargetDir(wytLms, fromIni, why) == TLaunchIniState::Ignored) {
        log_.Add("Ignoring " + WideToAnsi(wytLms) + "hvLaunch.ini (" + why + ")");
      }
    }
    const AnsiString chosen = !fromIni.empty()
                                  ? fromIni
                                  : (!TargetDir.empty() ? TargetDir : AnsiString("<AppWytLmsDir>"));
    const WideString target =
        WideIncludeTrailingBackslash(ExpandPathPlaceholders(AnsiToWide(chosen)));
    TargetDir = WideToAnsi(target);
    WideForceDirectories(target);
    progressPosition_ = 0;

    try {
      UpdateFromBaggage(programLocation_);
    } catch (const Exception& e) {
      log_.Add("Cannot update exectuable (" + e.MessageAnsi() + ")!");
    } catch (const std::exception& e) {
      log_.Add("Cannot update exectuable (" + WideToAnsi(Utf8ToWide(e.what())) + ")!");
    }

    const AnsiString programPath = TargetDir + localProgramName_;
    std::array<AnsiString, 6> params;
    for (size_t i = 0; i < Params.size(); ++i) {
      if (!Params[i].empty()) params[i] = WideToAnsi(ExpandPathPlaceholders(AnsiToWide(Params[i])));
    }
    const TLaunchCommand command = BuildLaunchCommand(
        programPath, IntToStr(static_cast<int64_t>(MessageWindowNumber())), params,
        {LmsUrl, LmsUserName, LmsFirstName, LmsLastName, LmsCourseID, LmsGroupID});
    commandLine_ = command.Text;

    const AnsiString local = UnescapePercentA(LocalBaggage);
    if (!local.empty()) {
      try {
        UpdateFromBaggage(local);
      } catch (...) {
        log_.Add("Cannot update local baggage!");
      }
    }

    const WideString programFile = AnsiToWide(programPath);
    if (!WideFileExists(programFile)) return Fail("Executable does not exist!");
    // Read once: these bytes are checked and these bytes run.
    std::unique_ptr<TProgramFile> file;
    try {
      file = std::make_unique<TProgramFile>(TProgramFile::Load(programFile));
    } catch (const Exception&) {
      return Fail("Executable does not exist!");
    }
    bool passes = ProgramFilePasses(*file, AcceptedChecksums) && !file->NativeImage().empty();
    if (passes && !ProgramSHA256.empty() && LowerHex(ProgramSHA256) != Sha256Hex(file->Bytes())) {
      log_.Add("Executable does not match the SHA-256 of the settings!");
      passes = false;
    }
    if (!passes) {
      WideDeleteFile(programFile);
      return Fail("Executable has an invalid signature!");
    }

    progressPosition_ = 100;
    log_.Add("Executing...");
    SetStatus("Executing...");
    if (thread_) {  // a program of an earlier launch: stop waiting for it
      stopEvent_->Set();
      thread_.reset();
    }
    ReleaseFinishedThread();
    std::vector<uint8_t> bytes = file->Bytes();
    thread_ =
        std::make_unique<TExecuteThread>(*this, std::move(bytes), command.Arguments, DontWait);
    TExecuteThread* thread = thread_.get();
    thread->OnStarted = [this] {
      if (!destroying_) ProgramStarted();
    };
    thread->OnTerminate = [this, thread](TObject*) {
      if (!destroying_) ExecuteThreadTerminated(*thread);
    };
    thread->Start();
    return 1;
  } catch (const Exception& e) {
    return Fail(e.MessageAnsi());
  }
}

void TLaunchControl::UpdateFromBaggage(const AnsiString& Location) {
  log_.Add("Creating baggage stream...");
  const WideString location = AnsiToWide(Location);
  const bool remote = IsHttpUrl(location) || IsHttpBagUrl(location);
  // A program fetched over plain HTTP could have been replaced on the way.
  if (remote && Location == programLocation_ && !StartsWithHttps(Location)) {
    throw Exception("Course programs are only taken from https:// locations or local files!");
  }
  TBaggageStreamFlags flags =
      remote ? (bagflags::External | bagflags::ReadPaged) : bagflags::External;
  if (!remote && !WideFileExists(location)) {
    // Not a file: an item of the open archive set (a course shipped inside an archive).
    int index = -1;
    if (Baggage().FindItem(WideExtractFileName(location), index) != nullptr) flags = 0;
  }
  std::unique_ptr<TBaggageStream> stream = Baggage().CreateStream(location, flags);
  log_.Add("Stream size: " + IntToStr(stream->Size()) + " bytes");
  log_.Add("Creating archive...");
  log_.Add("Loading archive...");
  TZipArchive archive(*stream, location);
  log_.Add("Archive loaded.");
  // Nothing is written while any item would land outside the target folder.
  for (const TZipItem& item : archive.Items()) {
    AnsiString why;
    if (!SafeItemName(item, why)) {
      log_.Add("Refused archive item " + WideToAnsi(item.Name) + " (" + why + ")");
      throw EZipError("Archive item " + WideToAnsi(item.Name) + " refused (" + why + ")");
    }
  }
  const WideString folder = WideIncludeTrailingBackslash(AnsiToWide(TargetDir));
  if (ArchiveIsCurrent(archive, folder)) return;
  if (remote) {
    log_.Add("Duplicating...");
    SetStatus("Duplicating...");
    stream->SetFlags(stream->Flags() & ~bagflags::ReadPaged);
    stream->OnProgress = [this](int32_t Total, int32_t Done, bool& Abort) {
      progressMax_ = Total;
      progressPosition_ = Done;
      if (AskAbort()) Abort = true;
    };
    stream->LoadWhole();
  }
  log_.Add("Base directory: " + WideToAnsi(folder));
  log_.Add("Extracting...");
  SetStatus("Extracting...");
  for (const TZipItem& item : archive.Items()) {
    if (item.Name.empty() || item.IsFolder) continue;
    ExtractItem(archive, item, folder);
  }
}

bool TLaunchControl::ArchiveIsCurrent(TZipArchive& Archive, const WideString& Folder) {
  log_.Add("Enumerating archive...");
  for (const TZipItem& item : Archive.Items()) {
    if (item.Name.empty() || item.IsFolder) continue;
    const WideString file = ItemPath(Folder, item.Name);
    const bool exists = WideFileExists(file);
    int64_t modified = 0;
    const bool current = exists && win::GetFileModifiedTime(file, modified) &&
                         modified >= item.TimeStamp && WideFileSize(file) == item.Size;
    if (!current) {
      log_.Add((exists ? "Updating " : "Creating ") + WideToAnsi(file) + " ");
      return false;
    }
  }
  return true;
}

void TLaunchControl::ExtractItem(TZipArchive& Archive, const TZipItem& Item,
                                 const WideString& BaseDirectory) {
  const WideString file = ItemPath(BaseDirectory, Item.Name);
  // Items in subfolders get their folders (inside the base directory: names are checked).
  WideForceDirectories(WideExtractFilePath(file));
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(file, fmCreate);
  } catch (const Exception& e) {
    log_.Add("Cannot create file stream (" + e.MessageAnsi() + ")");
    throw;
  }
  try {
    Archive.Extract(Item, *out, [this](int Percent, bool& Abort) {
      progressMax_ = 100;
      progressPosition_ = Percent;
      if (AskAbort()) Abort = true;
    });
  } catch (const EZipError&) {
    out.reset();
    WideDeleteFile(file);  // no half-written file stays behind
    ItemFailure(Item);
    return;
  } catch (...) {
    out.reset();
    WideDeleteFile(file);
    throw;
  }
  out.reset();
  if (!win::SetFileModifiedTime(file, Item.TimeStamp)) {
    const int error = errno;
    log_.Add("Cannot set file date (" + WideToAnsi(SysErrorMessage(error)) + ")");
    throw EOSError(error, SysErrorMessage(error));
  }
}

void TLaunchControl::ItemFailure(const TZipItem& Item) {
  log_.Add("Error extracting " + WideToAnsi(Item.Name));
}

bool TLaunchControl::AskAbort() { return AbortRequested.exchange(false); }

bool TLaunchControl::CheckExecutable(const AnsiString& Path) {
  try {
    const TProgramFile file = TProgramFile::Load(AnsiToWide(Path));
    return ProgramFilePasses(file, AcceptedChecksums);
  } catch (const Exception&) {
    return false;
  }
}

void TLaunchControl::ProgramStarted() {
  if (OnExecuted) OnExecuted(this);
  // CloseContainer: this control has no container window of its own here; the owner's
  // OnExecuted closes its window.
}

void TLaunchControl::ExecuteThreadTerminated(TExecuteThread& Thread) {
  if (const std::exception_ptr fatal = Thread.FatalException()) {
    try {
      std::rethrow_exception(fatal);
    } catch (const Exception& e) {
      log_.Add(e.MessageAnsi());
    } catch (const std::exception& e) {
      log_.Add(WideToAnsi(Utf8ToWide(e.what())));
    }
  } else {
    log_.Add("Terminated.");
    SetStatus("Terminated.");
  }
  if (OnTerminated) OnTerminated(this);
  // The thread object is still running its end; it is let go at the next tick or launch.
  if (thread_.get() == &Thread) finished_ = std::move(thread_);
}

void TLaunchControl::ReleaseFinishedThread() {
  if (finished_ && finished_->Finished()) finished_.reset();
}

int64_t TLaunchControl::CopyDataWndProc(uint64_t WParam, uint32_t DataCode,
                                        const AnsiString& Payload) {
  if ((DataCode & kCopyDataSignatureMask) != kCopyDataSignature) return 0;
  switch (DataCode) {
    case kCopyDataWindow:
      programWindow_ = WParam;
      break;
    case kCopyDataClosing:
      if (OnClosing) OnClosing(nullptr);
      break;
    case kCopyDataText:
      log_.Add("Received: " + Payload);
      if (OnCopyData) OnCopyData(Payload);
      break;
    default:
      break;  // acknowledged and ignored
  }
  return 1;
}
