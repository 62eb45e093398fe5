/*
 * Keeps log lines in memory and, while file logging is on, also writes them to one file shared by
 * the whole process. Add stores a line and passes it to WriteLaunchLog, which creates the file
 * when the first line needs it. The switch and the stream sit behind one mutex.
 */
#include "framework/launch/launch_log.h"

#include <memory>
#include <mutex>

#include "framework/base/paths.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filetimes.h"
#include "platform/win/sysinfo.h"

namespace {

struct LaunchLogFile {
  std::mutex mutex;
  bool on = false;
  std::unique_ptr<TFileStream> file;  // created at the first write of the run
};

LaunchLogFile& LogFile() {
  static LaunchLogFile log;
  return log;
}

}  // namespace

int TDebugStringList::Add(const AnsiString& Value) {
  // The line enters the list before the file write, which can throw, so the list keeps it even
  // then.
  const int index = TStringList::Add(Value);
  WriteLaunchLog(Value);
  return index;
}

void TDebugStringList::Changed() {
  TStringList::Changed();
  if (OnRefresh) OnRefresh();
}

namespace {

constexpr char16_t kLogName[] = u"hvLaunch.log";

WideString UserName() {
  char16_t buffer[256];
  uint32_t size = 256;
  // The size counts the closing null: for "anna" it is 5, and 4 characters are taken.
  return win::GetUserNameW(buffer, &size) && size > 0 ? WideString(buffer, size - 1)
                                                      : WideString(u"user");
}

bool Private(const WideString& Folder) {
  std::string why;
  return win::IsPrivateFolder(WideExcludeTrailingBackslash(Folder), why);
}

// The folder of the log file, made when it is the user's own and missing.
void PrepareFolder(const WideString& FileName) {
  const WideString folder = WideExtractFilePath(FileName);
  if (!WideDirectoryExists(folder)) WideCreatePrivateDir(folder);
  // The folder is judged even when it already existed, since another user may have made it under
  // this name.
  if (!Private(folder)) {
    throw EFCreateError(u"Cannot create file \"" + FileName +
                        u"\". Its folder is open to other users.");
  }
}

}  // namespace

WideString LaunchLogFileName() {
  const WideString temp = WideIncludeTrailingBackslash(GetTempFolder());
  if (Private(temp)) return temp + kLogName;
  return temp + u"hvLaunch-" + UserName() + u"\\" + kLogName;
}

void WriteLaunchLog(const AnsiString& Line) {
  LaunchLogFile& log = LogFile();
  std::lock_guard lock(log.mutex);
  if (!log.on) return;
  if (!log.file) {
    const WideString name = LaunchLogFileName();
    PrepareFolder(name);
    // If this or the folder check throws, no stream is stored and the next line tries again.
    log.file = std::make_unique<TFileStream>(name, fmCreatePrivate);
  }
  const AnsiString text = Line + "\r\n";
  log.file->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void SetLaunchFileLogging(bool On) {
  LaunchLogFile& log = LogFile();
  std::lock_guard lock(log.mutex);
  log.on = On;
  if (!On) log.file.reset();
}

bool LaunchFileLogging() {
  LaunchLogFile& log = LogFile();
  std::lock_guard lock(log.mutex);
  return log.on;
}
