// The whole launch: a course program in a ZIP archive inside a baggage archive is unpacked,
// checked, started with parameters, talks copy-data with the control and is stopped.

#include <gtest/gtest.h>

#include <filesystem>

#include "archive_server.h"
#include "course_fixture.h"
#include "framework/base/paths.h"
#include "framework/launch/launch_log.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/sha256.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/winmsg.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/shellfolders.h"
#include "platform/wininet/urlcache.h"

using launchtest::LaunchFixture;

namespace {

// Runs whole launches against real archives and a real child process, and reads the outcome from
// Perform's result, the log, the status text and the target folder. Most tests open a course
// archive as baggage, let Prepare point a control at it, change single settings and only then send
// kLaunchMessage. Perform returns 1 while the program is still running, so its texts and its end
// have to be pumped for afterwards; Received collects them. The opened baggage, the file logging
// switch, the temporary folder and the key state outlive a control, so tests that change them
// midway clear or reset them.
struct Received {
  std::vector<AnsiString> texts;
  bool closing = false;
  bool terminated = false;
  bool executed = false;
  // Compares whole texts, so Has("ready") is not met by "arg:ready", and says nothing about order;
  // a test that cares about order compares texts itself.
  bool Has(const AnsiString& t) const {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
};

// The handlers keep a reference to got, not a copy: assigning got = {} between two launches
// empties what they fill without hooking them up again.
void Listen(TLaunchControl& control, Received& got) {
  control.OnCopyData = [&](const AnsiString& t) { got.texts.push_back(t); };
  control.OnClosing = [&](TObject*) { got.closing = true; };
  control.OnTerminated = [&](TObject*) { got.terminated = true; };
  control.OnExecuted = [&](TObject*) { got.executed = true; };
}

}  // namespace

TEST_F(LaunchFixture, UnpacksChecksStartsTalksAndStops) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control;
  Prepare(control);
  // A learning-platform value that tries to add arguments of its own stays one argument.
  control.Params[1] = "/Mode=test";
  control.LmsUserName = "O'Neil \"x\" /LmsCourseID=evil";
  control.LmsCourseID = "C 1";
  Received got;
  // Hooked up before the launch message, since the program may speak as soon as it has started.
  Listen(control, got);

  // An assertion, because without a started program the waits below could only run into their
  // time-outs.
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  EXPECT_EQ(control.StatusText(), "Executing...");
  // "Creating" is logged because the target has no COURSE.exe yet; over an existing older copy the
  // line begins with "Updating".
  EXPECT_TRUE(Logged(control, "Creating " + WideToAnsi(tmp.Windows("target")) + "\\COURSE.exe "));
  EXPECT_TRUE(Logged(control, "Extracting..."));
  EXPECT_TRUE(std::filesystem::exists(TargetNative("COURSE.exe")));

  // "ready" is the last text the program sends, so once it is here the argument texts before it
  // are too, and the full list can be compared below.
  ASSERT_TRUE(PumpUntil([&] { return got.Has("ready"); })) << control.Log().Text();
  // The started handler and the program's own messages reach the main thread on separate
  // paths: either may come first.
  EXPECT_TRUE(PumpUntil([&] { return got.executed; }));
  // The program announces this number itself, with a kCopyDataWindow message.
  EXPECT_NE(control.ProgramWindow(), 0u);
  const AnsiString window =
      "/Window=" + IntToStr(static_cast<int64_t>(control.MessageWindowNumber()));
  // The program sends back each argument it got as "arg:" plus its text. The window number comes
  // first, then the free parameter, then the learning-platform values; settings left empty add no
  // argument. The quotes and the blank inside the user name arrive unchanged, so the quoting on
  // the way cancels out.
  const std::vector<AnsiString> expected = {"arg:" + window, "arg:/Mode=test",
                                            "arg:/LmsUserName=O'Neil \"x\" /LmsCourseID=evil",
                                            "arg:/LmsCourseID=C 1", "ready"};
  EXPECT_EQ(got.texts, expected);
  EXPECT_TRUE(Logged(control, "Received: arg:/Mode=test"));

  // StopLaunch only asks, so closing and end arrive later as two events, and the wait below needs
  // both.
  control.StopLaunch();  // the close request; the program answers that it closes
  ASSERT_TRUE(PumpUntil([&] { return got.closing && got.terminated; })) << control.Log().Text();
  EXPECT_TRUE(Logged(control, "Terminated."));
  // The number falls back to 0 with the end of the program, so nonzero stands for a program that
  // can be reached.
  EXPECT_EQ(control.ProgramWindow(), 0u);
}

TEST_F(LaunchFixture, CurrentFilesAreNotExtractedAgain) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control;
  Prepare(control);
  // With this parameter the program ends by itself: the test waits for its end without calling
  // StopLaunch.
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  Received got;
  Listen(control, got);
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  // The end and the last text come on separate paths, so waiting for one alone could leave the
  // other to arrive during the second launch.
  ASSERT_TRUE(PumpUntil([&] { return got.terminated && got.Has("ready"); }));
  // Both resets matter: an old "Extracting..." line would fail the check below, and old flags
  // would satisfy the second wait before the second program had done anything.
  control.Log().Clear();
  got = {};
  ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  // Shows that the archive was looked through again, so the absent "Extracting..." comes from a
  // comparison with the target and not from a skipped update.
  EXPECT_TRUE(Logged(control, "Enumerating archive..."));
  EXPECT_FALSE(Logged(control, "Extracting..."));
  ASSERT_TRUE(PumpUntil([&] { return got.terminated && got.Has("ready"); }));
}

TEST_F(LaunchFixture, TamperedProgramFileIsRefusedAndDeleted) {
  std::string program = launchtest::CourseProgramFile();
  // One bit is flipped before zipping. The ZIP's own checksum therefore fits the altered bytes and
  // unpacking succeeds; only the check of the program file can notice.
  // DamagedItemIsReportedAndLeavesNoFile alters the finished ZIP instead.
  program[program.size() / 2] ^= 0x01;
  OpenCourseBag(launchtest::CourseZip(program));
  TLaunchControl control;
  Prepare(control);
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(Logged(control, "Executable has an invalid signature!"));
  EXPECT_EQ(control.StatusText(), "Error!");
  // The program was unpacked before it was checked, so its absence here means that the refusal
  // removed it.
  EXPECT_FALSE(std::filesystem::exists(TargetNative("COURSE.exe")));
}

TEST_F(LaunchFixture, ProgramRunsOnlyWithTheSha256OfTheSettings) {
  const std::string program = launchtest::CourseProgramFile();
  OpenCourseBag(launchtest::CourseZip(program));
  {
    TLaunchControl control;
    Prepare(control);
    // A digest of the right length, 32 bytes as 64 hex digits, so the refusal comes from the
    // comparison and not from a malformed setting.
    control.ProgramSHA256 = AnsiString(64, '0');
    EXPECT_EQ(control.Perform(kLaunchMessage), 0);
    EXPECT_TRUE(Logged(control, "Executable does not match the SHA-256 of the settings!"));
  }
  TLaunchControl control;
  Prepare(control);
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  // The digest is taken over the unpacked program, not over the ZIP around it.
  control.ProgramSHA256 = Sha256Hex(launchtest::AsBytes(program));
  Received got;
  Listen(control, got);
  EXPECT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  EXPECT_TRUE(PumpUntil([&] { return got.terminated && got.Has("ready"); }));
}

// CheckExecutable is the check the launch makes: the SHA-256 of the settings and a
// native program inside the file count too.
TEST_F(LaunchFixture, CheckExecutableIsTheLaunchsCheck) {
  const std::string program = launchtest::CourseProgramFile();
  // Written straight to disk: CheckExecutable takes a path and needs neither baggage nor a launch.
  bagtest::WriteBytes(tmp.Native("course.exe"), program);
  const AnsiString path = WideToAnsi(tmp.Windows("course.exe"));
  TLaunchControl control;
  EXPECT_TRUE(control.CheckExecutable(path));
  // File and control stay the same and only the setting changes, so the different answer can come
  // from nothing else.
  control.ProgramSHA256 = AnsiString(64, '0');
  EXPECT_FALSE(control.CheckExecutable(path));
  EXPECT_TRUE(Logged(control, "Executable does not match the SHA-256 of the settings!"));
  AnsiString upper = Sha256Hex(launchtest::AsBytes(program));
  // Sha256Hex gives lower-case digits, so this checks that the comparison ignores case. The cast
  // to unsigned char is needed because std::toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  control.ProgramSHA256 = upper;
  EXPECT_TRUE(control.CheckExecutable(path));
  // Otherwise the next file would already be refused for its digest, and the check for a native
  // program would go untested.
  control.ProgramSHA256.clear();
  // Checksum and archive in order, but no program between header and archive.
  const std::string archive =
      bagtest::BuildArchive({{"README.TXT", "x"}}, {}, ProgramArchiveStart(0));
  const std::vector<uint8_t> empty = BuildProgramFile({}, launchtest::AsBytes(archive));
  bagtest::WriteBytes(tmp.Native("empty.exe"), std::string(empty.begin(), empty.end()));
  // Passing here and failing in the next line belong together: the checksum and archive test alone
  // accepts the file, and CheckExecutable adds the demand for a native program.
  EXPECT_TRUE(ProgramFilePasses(TProgramFile(empty), {}));
  EXPECT_FALSE(control.CheckExecutable(WideToAnsi(tmp.Windows("empty.exe"))));
  // A path with no file behind it gives false, not an exception.
  EXPECT_FALSE(control.CheckExecutable(WideToAnsi(tmp.Windows("missing.exe"))));
}

TEST_F(LaunchFixture, UnsafeItemsRefuseTheWholeArchive) {
  struct Case {
    const char* name;
    // The fourth value of an item, true in the last row, makes it a symbolic link whose content is
    // the path it points to. In the "nested parent" row the name goes down one folder and up two,
    // so data/../../escaped.txt ends one level above the target.
    TPackItem item;
  } cases[] = {
      {"parent", {"../escaped.txt", "x", launchtest::kItemTime}},
      {"nested parent", {"data/../../escaped.txt", "x", launchtest::kItemTime}},
      {"absolute", {"/tmp/escaped.txt", "x", launchtest::kItemTime}},
      {"drive", {"C:escaped.txt", "x", launchtest::kItemTime}},
      {"backslash parent", {"..\\escaped.txt", "x", launchtest::kItemTime}},
      {"symbolic link", {"link", "/etc/passwd", launchtest::kItemTime, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from closed baggage and no target folder, so a COURSE.exe found below could
    // only come from this row's archive.
    Baggage().Clear();
    std::filesystem::remove_all(TargetNative());
    // The odd item travels with an intact program, which shows that one refused item keeps the
    // good ones from being unpacked too.
    OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile(), {c.item}));
    TLaunchControl control;
    Prepare(control);
    EXPECT_EQ(control.Perform(kLaunchMessage), 0);
    EXPECT_TRUE(LoggedStart(control, "Refused archive item ")) << control.Log().Text();
    EXPECT_TRUE(LoggedStart(control, "Cannot update exectuable (Archive item "));
    // A failed update does not end the launch at once: the control goes on to look for a copy from
    // before, and here there is none.
    EXPECT_TRUE(Logged(control, "Executable does not exist!"));
    // Nothing was written, inside the target or beside it.
    EXPECT_FALSE(std::filesystem::exists(TargetNative("COURSE.exe")));
    // The place where the names with a parent step would land, right beside the target folder.
    EXPECT_FALSE(std::filesystem::exists(tmp.Native("escaped.txt")));
    EXPECT_FALSE(std::filesystem::exists(TargetNative("link")));
  }
}

TEST_F(LaunchFixture, EmptyExecutableIsAnError) {
  // Prepare is left out on purpose, so the control has no executable set.
  TLaunchControl control;
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(Logged(control, "No executable specified!"));
  EXPECT_EQ(control.StatusText(), "Error!");
}

TEST_F(LaunchFixture, PlainHttpCourseIsRefused) {
  TLaunchControl control;
  // No server is started for this address. The expected text names the rule about locations, not a
  // failed connection, so the scheme alone decides.
  control.SetExecutable("http://127.0.0.1:9/COURSE.ZIP");
  // Set so that the launch does not fall back to the default folder outside the test's own.
  control.TargetDir = WideToAnsi(tmp.Windows("target"));
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(Logged(control,
                     "Cannot update exectuable (Course programs are only taken from https:// "
                     "locations or local files!)!"))
      << control.Log().Text();
}

// A course program inside an archive read over plain HTTP came over the network just as
// well: refused the same way, and nothing is unpacked.
TEST_F(LaunchFixture, CourseInAPlainHttpArchiveIsRefused) {
  // Keeps the downloaded archive inside the test's folder, away from the cache that other runs
  // use.
  wininet::SetUrlCacheFolder(tmp.Native("urlcache"));
  ArchiveServer server;
  server.Put("/course.bag",
             bagtest::BuildArchive(
                 {{"COURSE.ZIP", launchtest::CourseZip(launchtest::CourseProgramFile())}}, {}));
  // The control only names an item within the opened baggage and never sees this address itself,
  // so the refusal has to ask where the baggage came from.
  Baggage().Open(Utf8ToWide(server.Url("/course.bag")));
  TLaunchControl control;
  Prepare(control);
  // Should the launch go ahead against expectation, the program would end by itself and not
  // linger.
  control.Params[0] = "/ExitNow";
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(Logged(control,
                     "Cannot update exectuable (Course programs are only taken from https:// "
                     "locations or local files!)!"))
      << control.Log().Text();
  EXPECT_FALSE(std::filesystem::exists(TargetNative("COURSE.exe")));
  // The baggage is closed while its server and cache folder still exist, and only then is the
  // cache folder reset. The checks above are EXPECTs, so a failing one does not skip this.
  Baggage().Clear();
  wininet::SetUrlCacheFolder(std::nullopt);
}

TEST_F(LaunchFixture, DefaultTargetIsTheCompanyDataFolder) {
  TLaunchControl control;
  control.SetExecutable("missing.zip");
  // The result is ignored: the archive does not exist, but the target folder is settled before the
  // launch fails on it.
  control.Perform(kLaunchMessage);
  EXPECT_FALSE(control.TargetDir.empty());
  // The folder is kept with its closing separator, so a file name can be appended directly.
  EXPECT_EQ(control.TargetDir.back(), '\\');
  EXPECT_EQ(AnsiToWide(control.TargetDir), GetAppWytLmsFolder() + u"\\");
}

TEST_F(LaunchFixture, CopyDataWithoutTheSignatureIsLeftToTheDefault) {
  TLaunchControl control;
  // 0 means not handled; the calls below that carry the signature return 1, even for a code the
  // control has no use for.
  EXPECT_EQ(control.CopyDataWndProc(7, 0x12340005, "x"), 0);
  EXPECT_EQ(control.CopyDataWndProc(7, kCopyDataText, "hello"), 1);
  EXPECT_TRUE(Logged(control, "Received: hello"));
  // The first argument is the sender's window number, and this message makes the control remember
  // it: 9 comes back from ProgramWindow().
  EXPECT_EQ(control.CopyDataWndProc(9, kCopyDataWindow, ""), 1);
  EXPECT_EQ(control.ProgramWindow(), 9u);
  EXPECT_EQ(control.CopyDataWndProc(9, kCopyDataSignature + 3, ""), 1);  // acknowledged
}

TEST_F(LaunchFixture, DamagedItemIsReportedAndLeavesNoFile) {
  std::string zip = launchtest::CourseZip(launchtest::CourseProgramFile());
  zip[zip.size() / 2] ^= 0x55;  // inside the program's compressed bytes
  OpenCourseBag(zip);
  TLaunchControl control;
  Prepare(control);
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(Logged(control, "Error extracting COURSE.exe")) << control.Log().Text();
  // The failed item is not fatal by itself; the launch ends because no earlier copy stands in the
  // target.
  EXPECT_TRUE(Logged(control, "Executable does not exist!"));
  EXPECT_FALSE(std::filesystem::exists(TargetNative("COURSE.exe")));
}

// A damaged update must not cost the user the working copy: the item is only put in
// place when it is whole.
TEST_F(LaunchFixture, DamagedUpdateKeepsTheWorkingCopy) {
  const std::string program = launchtest::CourseProgramFile();
  OpenCourseBag(launchtest::CourseZip(program));
  {
    TLaunchControl control;
    Prepare(control);
    control.Params[0] = "/ExitNow";
    control.DontWait = true;
    ASSERT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
    // Waits on the log since no handlers are hooked up here. The first program has ended before
    // its file is up for an update.
    ASSERT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
  }
  // A newer archive whose program is damaged.
  std::string zip = BuildZipArchive({{"COURSE.exe", program, launchtest::kItemTime + 3600}});
  // The item's time is 3600 later than that of the unpacked copy. With an equal time the copy
  // would count as current, and the damaged bytes would never be read.
  zip[zip.size() / 2] ^= 0x55;
  Baggage().Clear();
  OpenCourseBag(zip);
  TLaunchControl control;
  Prepare(control);
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  // The launch succeeds although the update failed, because the older copy is still there and
  // passes the check.
  EXPECT_EQ(control.Perform(kLaunchMessage), 1) << control.Log().Text();
  EXPECT_TRUE(LoggedStart(control, "Updating "));
  EXPECT_TRUE(Logged(control, "Error extracting COURSE.exe")) << control.Log().Text();
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("COURSE.exe")), program);
  // Nothing but the program is left in the target folder.
  int files = 0;
  // A half-written file left behind by the broken extraction would show up here under another
  // name.
  for (const auto& entry : std::filesystem::directory_iterator(TargetNative())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "COURSE.exe");
  }
  // The loop body does not run for an empty folder, so the count is checked as well.
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(PumpUntil([&] { return Logged(control, "Terminated."); }));
}

// A link that someone placed in the target folder does not redirect the unpacking: a
// link in the item's place is replaced, a linked folder on the way refuses the item.
TEST_F(LaunchFixture, ExtractionDoesNotFollowLinksInTheTarget) {
  const std::string program = launchtest::CourseProgramFile();
  OpenCourseBag(
      launchtest::CourseZip(program, {{"data/notes.txt", "notes", launchtest::kItemTime}}));
  // Made ahead of the launch, so that the links are in place before anything is unpacked.
  std::filesystem::create_directories(TargetNative());
  std::filesystem::create_directories(tmp.Native("elsewhere"));
  bagtest::WriteBytes(tmp.Native("victim.txt"), "keep me");
  std::filesystem::create_symlink(tmp.Native("victim.txt"), TargetNative("COURSE.exe"));
  std::filesystem::create_directory_symlink(tmp.Native("elsewhere"), TargetNative("data"));
  TLaunchControl control;
  Prepare(control);
  control.Params[0] = "/ExitNow";
  control.DontWait = true;
  // The result is left open: one item is refused while the program itself is replaced, and the
  // test is only about what ends up on disk.
  control.Perform(kLaunchMessage);
  EXPECT_EQ(launchtest::ReadBytes(tmp.Native("victim.txt")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(tmp.Native("elsewhere/notes.txt")));
  EXPECT_TRUE(LoggedStart(control, "Refused ")) << control.Log().Text();
  // The program's place holds the program now, not the link.
  EXPECT_FALSE(std::filesystem::is_symlink(TargetNative("COURSE.exe")));
  // Reading follows links, so this comparison says something about the target only together with
  // the is_symlink check before it.
  EXPECT_EQ(launchtest::ReadBytes(TargetNative("COURSE.exe")), program);
}

TEST_F(LaunchFixture, LogFileIsNotWrittenThroughALink) {
  win::SetTempFolder(tmp.Windows("temp"));
  std::filesystem::create_directories(tmp.Native("temp"));
  // Only the owner may enter, which is the case where the log keeps its plain name directly in the
  // temporary folder.
  std::filesystem::permissions(tmp.Native("temp"), std::filesystem::perms::owner_all);
  bagtest::WriteBytes(tmp.Native("victim.txt"), "keep me");
  std::filesystem::create_symlink(tmp.Native("victim.txt"), tmp.Native("temp/hvLaunch.log"));
  EXPECT_EQ(LaunchLogFileName(), tmp.Windows("temp") + u"\\hvLaunch.log");
  win::SetTempFolder(tmp.Windows("temp") + u"\\");  // a folder given with its separator
  EXPECT_EQ(LaunchLogFileName(), tmp.Windows("temp") + u"\\hvLaunch.log");
  TDebugStringList log;
  SetLaunchFileLogging(true);
  // Opening the log refuses the link at its place, and the refusal reaches the caller of Add as an
  // exception.
  EXPECT_THROW(log.Add("line"), EFCreateError);
  SetLaunchFileLogging(false);
  EXPECT_EQ(launchtest::ReadBytes(tmp.Native("victim.txt")), "keep me");

  // A temporary folder others may write into (sticky, as /tmp): the log goes into the
  // user's own folder.
  std::filesystem::remove(tmp.Native("temp/hvLaunch.log"));
  std::filesystem::permissions(tmp.Native("temp"),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  // The name depends on the folder's permissions at the time of the call, so it is asked for again
  // after they changed and kept for the reading below.
  const WideString name = LaunchLogFileName();
  // rfind with position 0 tests for a prefix; the rest of the name is left open.
  EXPECT_EQ(name.rfind(tmp.Windows("temp") + u"\\hvLaunch-", 0), 0u);
  SetLaunchFileLogging(true);
  log.Add("line");
  SetLaunchFileLogging(false);
  // Exactly one line with its CR LF: the line that failed above was not caught up on.
  EXPECT_EQ(launchtest::ReadBytes(win::NativeFileName(name)), "line\r\n");
  win::SetTempFolder(std::nullopt);
}

// Escape pressed while the program is unpacked gives the unpacking up; the working copy
// (none yet) is not touched.
TEST_F(LaunchFixture, EscapeAbortsTheUnpacking) {
  OpenCourseBag(launchtest::CourseZip(launchtest::CourseProgramFile()));
  TLaunchControl control;
  Prepare(control);
  // Pressed and released before Perform, so only a remembered press can stop the unpacking; asking
  // whether the key is down now would miss it.
  SetKeyState(VK_ESCAPE, true);
  SetKeyState(VK_ESCAPE, false);  // pressed and let go before the unpacking looks
  EXPECT_EQ(control.Perform(kLaunchMessage), 0);
  EXPECT_TRUE(LoggedStart(control, "Cannot update exectuable (")) << control.Log().Text();
  EXPECT_TRUE(Logged(control, "Executable does not exist!"));
  EXPECT_FALSE(std::filesystem::exists(TargetNative("COURSE.exe")));
  // The unpacking used up the remembered press, so it cannot abort a later launch too.
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
}

TEST_F(LaunchFixture, LogFileOnceFileLoggingIsOn) {
  TDebugStringList log;
  log.Add("before");  // file logging is off: only the list has it
  SetLaunchFileLogging(true);
  log.Add("first");
  log.Add("second");
  const std::string native = win::NativeFileName(LaunchLogFileName());
  // "before" is absent: switching the file on does not write out lines the list already holds.
  EXPECT_EQ(launchtest::ReadBytes(native), "first\r\nsecond\r\n");
  // The switch is not tied to the list object, so it is turned off for the tests that follow.
  SetLaunchFileLogging(false);
  std::filesystem::remove(native);
  EXPECT_EQ(log.Count(), 3);
}
