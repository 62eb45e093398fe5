/*
 * Turns the command line into a TLodestarOptions and holds the help text. Arguments are taken one
 * by one: each is checked for its characters, matched against the option names and, where its form
 * matters, checked at once. Rules that join several options wait until all arguments are read,
 * since these may come in any order; then the mode is settled as bandwidth test, course launch or
 * demo. A refusal is thrown as std::invalid_argument, which main prints and turns into exit code
 * 2. Files and addresses are not looked up here, so a wrong location shows only when the launch or
 * test runs.
 */
#include "apps/lodestar/options.h"

#include <stdexcept>

#include "platform/rtl/types.h"

// The exit codes and option names in this text are repeated by hand from the parser below,
// main.cpp and demo.cpp, so a change there needs one here.
const char* const kLodestarHelp =
    "lodestar - the course launcher\n"
    "\n"
    "lodestar brings a course program up to date from a ZIP archive, checks the unpacked\n"
    "program file (the CRC-32 in its header, its appended archive, and a SHA-256 when one\n"
    "is given), starts it with learning-platform parameters and talks to it through\n"
    "copy-data messages until it ends. Every step is printed as the launch log.\n"
    "\n"
    "Usage:\n"
    "  lodestar                      launch the demo course packed by the build; exit\n"
    "                                code 0 only when the course said \"ready\", was asked\n"
    "                                to close and said that it closes\n"
    "  lodestar --help               this text\n"
    "  lodestar --exe=LOCATION [options]\n"
    "                                launch a real course. LOCATION is the ZIP archive that\n"
    "                                holds the course program: a file, an https:// address,\n"
    "                                or the name of an item of an archive given with --bag.\n"
    "                                The program file inside is the archive's name with the\n"
    "                                extension .exe (COURSE.ZIP holds COURSE.exe).\n"
    "\n"
    "Options:\n"
    "  --bag=ARCHIVE                 open a baggage archive first (may be repeated)\n"
    "  --target=FOLDER               where the course is unpacked; placeholders such as\n"
    "                                <AppWytLmsDir> or <TempDir> are expanded. An\n"
    "                                hvLaunch.ini in C:\\wytlms\\ ([Launcher] TargetDir=)\n"
    "                                wins when only you or the administrators can write there\n"
    "  --local=LOCATION              a second ZIP archive of local data, unpacked beside it\n"
    "                                whole or not at all; one that fails ends the launch\n"
    "                                (exit code 1)\n"
    "  --param1=TEXT ... --param6=TEXT\n"
    "                                free program arguments\n"
    "  --lms-url=, --lms-user=, --lms-first=, --lms-last=, --lms-course=, --lms-group=\n"
    "                                learning-platform values, each passed as one argument\n"
    "  --sha256=HEX                  run the program file only when it has this SHA-256\n"
    "  --accept-crc=HEX              accept a program file with this CRC-32 (repeatable)\n"
    "  --dont-wait                   do not wait for the program to end\n"
    "  --timeout=SECONDS             ask the program to close after this time; one that\n"
    "                                does not close is ended (exit code 1), and what it\n"
    "                                started is ended either way\n"
    "  --log                         also write the log to hvLaunch.log in the temp folder\n"
    "\n"
    "  lodestar --bandwidth=URL [options]\n"
    "                                test how fast a remote archive answers: open the\n"
    "                                archive (an http:// address of a .BAG file), time a\n"
    "                                1-byte read of one item (the latency) and a read of at\n"
    "                                most 1 MB (the data rate), and print the monitor\n"
    "                                window's log. Like the monitor, this also writes the\n"
    "                                log to hvLaunch.log in the temp folder. Exit code 0\n"
    "                                when the test completed, 1 otherwise.\n"
    "  --server                      read through the archive server protocol (the monitor's\n"
    "                                \"Bandwidth 2\") instead of plain HTTP (\"Bandwidth 1\")\n"
    "  --item=NAME                   the item to read (default _EX.ADB)\n"
    "  --email=ADDRESS               the e-mail address the result is reported with\n"
    "  --post=URL                    where the result is posted (nothing given: the report\n"
    "                                fails and only its outcome is printed)\n"
    "\n"
    "Paths are Windows-form names of the stand-in drives (Z:\\ is the root /) or native\n"
    "paths. Every value but an archive's name must be written in Windows-1252 characters\n"
    "(the launcher keeps its texts in that code page). Exit code: 0 when the program was\n"
    "started, 1 when the launch failed, 2 for a wrong option, 128 + the signal when SIGTERM,\n"
    "SIGINT or SIGHUP stopped it (a download under way ends at once; a second signal\n"
    "hurries the stop).\n"
    "Environment, for tests only: LODESTAR_TEST_DEMO_BAG the baggage archive the demo\n"
    "takes its COURSE.ZIP from.\n";

namespace {

// Leaves value alone when the name does not match, which lets the parser try one option after
// another with the same variable. Only the first "=" after the name is cut off: "--exe=A=B" gives
// "A=B", and "--exe=" matches with an empty value. "--exe" without "=" does not match.
bool TakeValue(const std::string& arg, const std::string& name, std::string& value) {
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  if (arg.rfind(name + "=", 0) != 0) return false;
  value = arg.substr(name.size() + 1);
  return true;
}

// The whole text must be the number: "1F" gives 31, while "1FG" stops after two of three
// characters and is refused.
uint32_t ParseHex32(const std::string& text) {
  size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, 16);
  } catch (const std::exception&) {
    // std::stoul throws both when it finds no digits and when the number is too large; a count of
    // 0 sends both to the one message below.
    used = 0;
  }
  // The range test matters where unsigned long has 64 bits: there 100000000 parses as 4294967296,
  // one more than fits.
  if (used == 0 || used != text.size() || value > 0xFFFFFFFFul) {
    throw std::invalid_argument("not a 32-bit hexadecimal value: " + text);
  }
  return static_cast<uint32_t>(value);
}

// The launch control keeps Windows-1252 texts: a value with a character that code page
// lacks, or bytes that are no UTF-8, would reach the course changed (as '?'), so it is
// refused. Archives (--bag) are opened by their wide names and need no such form.
void RequireWindows1252(const std::string& arg) {
  const WideString wide = Utf8ToWide(arg);
  // The way there and back must give the same text. A euro sign has a place in Windows-1252 and
  // passes; a Greek alpha has none and comes back different.
  if (AnsiToWide(WideToAnsi(wide)) != wide) {
    throw std::invalid_argument("a character without a Windows-1252 form (or no UTF-8) in " + arg);
  }
}

}  // namespace

// Expects the arguments without the program name. When a single-valued option is repeated the last
// one wins, while --bag and --accept-crc gather their values. An empty list selects the demo.
TLodestarOptions ParseLodestarOptions(const std::vector<std::string>& args) {
  TLodestarOptions o;
  for (const std::string& arg : args) {
    std::string v;
    // Runs before the matching, so the values stored below, other than archive names, can be
    // turned into the launcher's code page without loss.
    if (arg.rfind("--bag=", 0) != 0) RequireWindows1252(arg);
    if (arg == "--help" || arg == "-h") {
      // Does not end the loop: the other arguments and the joint checks after it are still gone
      // through, and can still refuse the command line.
      o.help = true;
    } else if (arg == "--dont-wait") {
      o.dontWait = true;
    } else if (arg == "--log") {
      o.logFile = true;
    } else if (arg == "--server") {
      o.bandwidthServer = true;
    } else if (TakeValue(arg, "--bandwidth", v)) {
      // An empty string stands for "not given" in the checks below and in main, so "--bandwidth="
      // would otherwise start the demo.
      if (v.empty()) throw std::invalid_argument("--bandwidth needs the address of an archive");
      o.bandwidth = v;
    } else if (TakeValue(arg, "--item", v)) {
      o.item = v;
    } else if (TakeValue(arg, "--email", v)) {
      o.email = v;
    } else if (TakeValue(arg, "--post", v)) {
      o.postUrl = v;
    } else if (TakeValue(arg, "--exe", v)) {
      if (v.empty()) throw std::invalid_argument("--exe needs the location of a course archive");
      o.executable = v;
    } else if (TakeValue(arg, "--bag", v)) {
      // The order of the command line is kept, and RunCourse opens the archives in that order.
      o.bags.push_back(v);
    } else if (TakeValue(arg, "--target", v)) {
      o.target = v;
    } else if (TakeValue(arg, "--local", v)) {
      o.local = v;
    } else if (TakeValue(arg, "--lms-url", v)) {
      o.lmsUrl = v;
    } else if (TakeValue(arg, "--lms-user", v)) {
      o.lmsUserName = v;
    } else if (TakeValue(arg, "--lms-first", v)) {
      o.lmsFirstName = v;
    } else if (TakeValue(arg, "--lms-last", v)) {
      o.lmsLastName = v;
    } else if (TakeValue(arg, "--lms-course", v)) {
      o.lmsCourseId = v;
    } else if (TakeValue(arg, "--lms-group", v)) {
      o.lmsGroupId = v;
    } else if (TakeValue(arg, "--sha256", v)) {
      // A SHA-256 is 32 bytes, hence 64 digits; a "0x" in front is refused because x is no digit.
      // The case stays as typed.
      if (v.size() != 64 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw std::invalid_argument("--sha256 needs 64 hexadecimal digits");
      }
      o.sha256 = v;
    } else if (TakeValue(arg, "--accept-crc", v)) {
      o.acceptedChecksums.push_back(ParseHex32(v));
    } else if (TakeValue(arg, "--timeout", v)) {
      // The whole value is the number: "1h" is no number of seconds, not 1.
      size_t used = 0;
      try {
        o.timeoutSeconds = std::stoi(v, &used);
      } catch (const std::exception&) {
        // Stands for no number at all as well as for one too large for int; the test below refuses
        // both.
        o.timeoutSeconds = -1;
      }
      // The last condition looks at the first character only, because std::stoi would accept "+5"
      // or " 5" as a whole. "0" passes and means no time limit, as RunLaunchSession acts only on
      // values above 0.
      if (o.timeoutSeconds < 0 || used != v.size() || v.find_first_not_of("0123456789") == 0) {
        throw std::invalid_argument("--timeout needs a number of seconds");
      }
    } else {
      bool param = false;
      for (int i = 0; i < 6 && !param; ++i) {
        // Option numbers start at 1 and the array at 0: "--param3=x" fills params[2]. The "=" in
        // the match keeps "--param10=x" from being taken as --param1, so it ends as unknown.
        param = TakeValue(arg, "--param" + std::to_string(i + 1), v);
        if (param) o.params[static_cast<size_t>(i)] = v;
      }
      // Also reached by a bare word and by an option that needs a value but came without "=".
      if (!param) throw std::invalid_argument("unknown option: " + arg);
    }
  }
  // Only values that are not empty count, so "--item=" alone is the same as leaving it out.
  const bool testOptions =
      o.bandwidthServer || !o.item.empty() || !o.email.empty() || !o.postUrl.empty();
  // main looks at the bandwidth address first, so a course given with it would never be launched.
  if (!o.bandwidth.empty() && !o.executable.empty()) {
    throw std::invalid_argument("--bandwidth and --exe cannot be used together");
  }
  // Neither the demo nor a course launch reads these settings, so they are refused instead of
  // dropped without a word.
  if (o.bandwidth.empty() && testOptions) {
    throw std::invalid_argument("--bandwidth=URL is missing");
  }
  o.demo = o.executable.empty() && o.bandwidth.empty();
  // The demo takes none of a course's settings: given without --exe they would be ignored.
  bool params = false;
  for (const std::string& param : o.params) params = params || !param.empty();
  // A new course setting must be added to this list too, or the demo would ignore it silently.
  // "--timeout=0" does not count as a setting, so it still runs the demo.
  const bool courseOptions =
      !o.bags.empty() || !o.target.empty() || !o.local.empty() || params || !o.lmsUrl.empty() ||
      !o.lmsUserName.empty() || !o.lmsFirstName.empty() || !o.lmsLastName.empty() ||
      !o.lmsCourseId.empty() || !o.lmsGroupId.empty() || !o.sha256.empty() ||
      !o.acceptedChecksums.empty() || o.dontWait || o.logFile || o.timeoutSeconds > 0;
  if (o.demo && courseOptions) {
    throw std::invalid_argument("--exe=LOCATION is missing");
  }
  return o;
}
