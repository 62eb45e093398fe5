#include "framework/launch/launch_log.h"

#include <memory>
#include <mutex>

#include "framework/base/paths.h"
#include "platform/rtl/streams.h"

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
  const int index = TStringList::Add(Value);
  WriteLaunchLog(Value);
  return index;
}

WideString LaunchLogFileName() { return GetTempFolder() + u"\\hvLaunch.log"; }

void WriteLaunchLog(const AnsiString& Line) {
  LaunchLogFile& log = LogFile();
  std::lock_guard lock(log.mutex);
  if (!log.on) return;
  if (!log.file) log.file = std::make_unique<TFileStream>(LaunchLogFileName(), fmCreate);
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
