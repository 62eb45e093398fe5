// The demo course program that lodestar launches: it reaches the launcher's message
// window, announces its own window, reads the greeting from the archive appended to its
// own program file, sends the launcher a few texts and "ready", and ends when the launcher
// asks it to close (or after 15 s without word), saying that it closes.

#include <exception>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/launch/course_link.h"
#include "platform/win/volumes.h"

namespace {

// The greeting item of the archive appended to this program's file (argv[0]).
AnsiString Greeting(const std::string& ownFile) {
  try {
    TBaggage set;
    set.Open(win::WindowsFileName(ownFile));
    const std::unique_ptr<TBaggageStream> item = set.CreateStream(u"WELCOME.TXT", 0);
    AnsiString text(static_cast<size_t>(item->Size()), '\0');
    item->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return text;
  } catch (const std::exception&) {
    return "(no greeting found in the program's archive)";
  }
}

int Run(const std::vector<std::string>& args) {
  const uint64_t launcher = TCourseLink::LauncherWindowOf(args);
  if (launcher == 0) return 2;  // not started by a launcher
  TCourseLink link(launcher);
  if (!link.AnnounceWindow()) return 3;
  link.SendText(Greeting(args[0]));
  AnsiString received = "My arguments:";
  // Arguments come as UTF-8; texts to the launcher are Windows-1252.
  for (size_t i = 1; i < args.size(); ++i) {
    received += " [" + WideToAnsi(Utf8ToWide(args[i])) + "]";
  }
  link.SendText(received);
  link.SendText("ready");
  link.WaitForCloseRequest(15000);
  link.AnnounceClosing();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception&) {
    return 5;  // the launcher went away
  }
}
