// The launcher's parts on their own: the command line and its quoting, the program-file
// check, the settings-file rule, SHA-256, and the carrier and process start beneath.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "course_fixture.h"
#include "framework/interfaces/framework_globals.h"
#include "framework/launch/course_link.h"
#include "framework/launch/launch_command.h"
#include "framework/launch/launch_ini.h"
#include "framework/launch/launch_messages.h"
#include "framework/launch/launch_unit.h"
#include "framework/launch/process_record.h"
#include "framework/launch/sha256.h"
#include "platform/classlib/winmsg.h"
#include "platform/win/copydatalink.h"
#include "platform/win/manualevent.h"
#include "platform/win/process.h"
#include "tests/support/acl_bytes.h"
#include "tests/support/other_user.h"

using launchtest::AsBytes;
using launchtest::LaunchFixture;

// Tests the pieces of a launch one by one: settings become a command line that splits back into
// the same arguments, a program file is judged by its checksum and appended archive, messages
// travel between a host and a link, and a program image is started, stopped and its id published.
// These tests call the piece directly. The two settings-file tests go through a whole control with
// an archive that does not exist, because the target folder is settled before that failure.
// Carrier handlers run on another thread than the test, so results cross over in atomics, events
// or answers.
TEST(LaunchCommand, FollowsTheFormatWithOnlyParam2AndUserName) {
  std::array<AnsiString, 6> params;
  params[1] = "/Lang=de";
  TLmsValues lms;
  lms.UserName = "Anna Berg";
  const TLaunchCommand c = BuildLaunchCommand("C:\\wytlms\\COURSE.exe", "77", params, lms);
  // Only the part that needs it is quoted, after the equals sign: the blank in "Anna Berg" calls
  // for quotes, "/Lang=de" does not. The program path is quoted even without a blank. Parameters
  // and values left empty add nothing, not even a separating blank.
  EXPECT_EQ(c.Text, "\"C:\\wytlms\\COURSE.exe\" /Window=77 /Lang=de /LmsUserName=\"Anna Berg\"");
  // The vector holds the same arguments without quotes, since here no blank can split them.
  const std::vector<AnsiString> args = {"C:\\wytlms\\COURSE.exe", "/Window=77", "/Lang=de",
                                        "/LmsUserName=Anna Berg"};
  EXPECT_EQ(c.Arguments, args);
}

// Whatever a learning-platform value holds, the text form splits back into exactly the
// argument vector the program is started with.
TEST(LaunchCommand, ValuesCannotAddArguments) {
  // Each value tries another corner of the quoting: a blank, a quote followed by something like a
  // further argument, backslashes at the end or right before a quote, a bare pair of quotes, and a
  // tab as separator.
  const char* values[] = {"plain",         "two words", "quote\" /Evil=1", "trailing\\",
                          "back\\\"slash", "\"\"",      "tab\there",       "a\\\\\" b"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    // The same value goes into all six fields, so it is tried in the middle of the line and at its
    // very end.
    TLmsValues lms{v, v, v, v, v, v};
    const TLaunchCommand c = BuildLaunchCommand("C:\\p.exe", "1", {}, lms);
    // The program, the window number and six values make 8. If the quote in the third value ended
    // its argument early, "/Evil=1" would count as one more.
    EXPECT_EQ(c.Arguments.size(), 8u);
    EXPECT_EQ(SplitCommandLine(c.Text), c.Arguments);
  }
}

TEST(LaunchCommand, FreeParametersMayHoldSeveralArguments) {
  std::array<AnsiString, 6> params;
  // Unlike a learning-platform value, a free parameter is split like a piece of command line: the
  // blank after /A separates, the one inside the quotes does not, and the quotes themselves
  // vanish.
  params[0] = "/A \"/B=x y\"";
  const TLaunchCommand c = BuildLaunchCommand("p", "1", params, {});
  const std::vector<AnsiString> args = {"p", "/Window=1", "/A", "/B=x y"};
  EXPECT_EQ(c.Arguments, args);
}

TEST(ProgramFile, ChecksumCoversEverythingFromOffset40) {
  // The archive is built for the place it will have behind these 300 bytes, which is why the size
  // goes into ProgramArchiveStart before the file is put together.
  const std::string native(300, 'n');
  const std::string archive =
      bagtest::BuildArchive({{"A.TXT", "a"}}, {}, ProgramArchiveStart(native.size()));
  std::vector<uint8_t> bytes = BuildProgramFile(AsBytes(native), AsBytes(archive));
  EXPECT_TRUE(ProgramFilePasses(TProgramFile(bytes), {}));
  // The native image is the stretch between header and archive, so exactly the 300 bytes come
  // back.
  EXPECT_EQ(TProgramFile(bytes).NativeImage().size(), native.size());

  std::vector<uint8_t> header = bytes;
  header[20] ^= 0xFF;  // before offset 40: not covered
  EXPECT_TRUE(ProgramFilePasses(TProgramFile(header), {}));
  std::vector<uint8_t> tail = bytes;
  // The last byte of the file belongs to the archive, which shows that the checksum runs to the
  // very end and not just over the native part.
  tail.back() ^= 0x01;
  const TProgramFile damaged(tail);
  EXPECT_FALSE(ProgramFilePasses(damaged, {}));
  // An accepted checksum of the settings lets that one file pass.
  const uint32_t accepted[] = {damaged.ComputedChecksum()};
  // The list is compared with the checksum computed from the file's bytes, so accepting this value
  // does not admit a file damaged in another way.
  EXPECT_TRUE(ProgramFilePasses(damaged, accepted));
}

TEST(ProgramFile, WithoutAppendedArchiveItFails) {
  const std::string native(100, 'n');
  std::vector<uint8_t> bytes = BuildProgramFile(AsBytes(native), {});
  bytes[kProgramLocationOffset] = 0;  // location 0: no appended archive
  bytes[kProgramLocationOffset + 1] = 0;
  const TProgramFile file(bytes);
  EXPECT_FALSE(file.HasAppendedBaggage());
  // The file's own checksum is on the accepted list, so the refusal can only come from the lacking
  // archive.
  const uint32_t accepted[] = {file.ComputedChecksum()};
  EXPECT_FALSE(ProgramFilePasses(file, accepted));
  // The start of the archive marks where the native part ends. Without one the image is empty,
  // although the file still holds its 100 bytes.
  EXPECT_TRUE(file.NativeImage().empty());
}

TEST(Sha256, KnownDigests) {
  // An input of no bytes still hashes one block, made of padding alone.
  EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const std::string abc = "abc";
  EXPECT_EQ(Sha256Hex(AsBytes(abc)),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // With 56 bytes the padding no longer fits: 56 plus the marker byte plus 8 length bytes is 65,
  // one more than a 64-byte block, so a second block is needed. "abc" needs only 12 and stays
  // within one.
  const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";  // 56 bytes
  EXPECT_EQ(Sha256Hex(AsBytes(two)),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST_F(LaunchFixture, IniIsOnlyReadFromAPrivateFolder) {
  // Folder c inside the test's folder plays drive C:, so this is the C:\wytlms that the log lines
  // name.
  const std::filesystem::path wytlms = tmp.path() / "c" / "wytlms";
  std::filesystem::create_directories(wytlms);
  const std::string fromIni = WideToAnsi(tmp.Windows("initarget"));
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before a control reads it. The content also checks the reading: the key in the foreign section
  // is passed over, while the lower-case section name and the blanks around key and value are
  // accepted.
  std::ofstream(wytlms / "hvLaunch.ini")
      << "[Other]\nTargetDir=wrong\n[launcher]\n TargetDir = " << fromIni << "\n";
  using std::filesystem::perms;
  std::filesystem::permissions(wytlms, perms::owner_all | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);
  {
    TLaunchControl control;
    // The archive does not exist, so the launch fails, but only after the settings file has been
    // read and the target chosen.
    control.SetExecutable("missing.zip");
    control.TargetDir = WideToAnsi(tmp.Windows("property"));
    control.Perform(kLaunchMessage);
    EXPECT_EQ(control.TargetDir, fromIni + "\\");  // the ini wins over the property
    EXPECT_TRUE(LoggedStart(control, "Creating baggage stream..."));
    // The launch failed: the target it made is gone again, and the property's never made.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "initarget"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "property"));
  }
  // Nothing in the file changes; write permission for others on the folder alone is enough to have
  // it ignored.
  std::filesystem::permissions(wytlms, perms::all);  // anyone may put an ini there now
  TLaunchControl control;
  control.SetExecutable("missing.zip");
  control.TargetDir = WideToAnsi(tmp.Windows("property"));
  control.Perform(kLaunchMessage);
  EXPECT_EQ(control.TargetDir, WideToAnsi(tmp.Windows("property")) + "\\");
  EXPECT_TRUE(LoggedStart(control, "Ignoring C:\\wytlms\\hvLaunch.ini ("));
}

// The settings file itself is judged as every kept file, in a private folder too: one
// another user owns, or may write (its mode, its group, an ACL entry), is ignored with its
// cause, and its target never chosen; root's own is read.
TEST_F(LaunchFixture, AnIniAnotherUserMayWriteIsIgnoredWithItsCause) {
  // Only root may give files away, and the rows below depend on chown.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const std::filesystem::path wytlms = tmp.path() / "c" / "wytlms";
  std::filesystem::create_directories(wytlms);
  // Set explicitly, because the mode of a new folder depends on the umask. The folder passes in
  // every row, so only the file can cause a refusal.
  ASSERT_EQ(::chmod(wytlms.c_str(), 0755), 0);
  const std::string fromIni = WideToAnsi(tmp.Windows("initarget"));
  const std::string letWrite = testsupport::AclLettingWrite(testsupport::kOtherUser);
  const struct {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    const std::string* acl;
    const char* says;  // nullptr: read
  } rows[] = {
      {"root's own", 0, 0, 0644, nullptr, nullptr},
      {"another user's", testsupport::kOtherUser, testsupport::kOtherGroup, 0644, nullptr,
       "belongs to another user (uid 65534)"},
      {"another user's, kept from others", testsupport::kOtherUser, testsupport::kOtherGroup, 0600,
       nullptr, "belongs to another user (uid 65534)"},
      {"root's, everyone may write it", 0, 0, 0666, nullptr, "may be written by another user"},
      {"root's, another user's group may write it", 0, testsupport::kOtherGroup, 0664, nullptr,
       "may be written by another user"},
      {"root's, an ACL entry lets another user write it", 0, 0, 0644, &letWrite,
       "may be written by another user"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path ini = wytlms / "hvLaunch.ini";
    // Starts from a new file, so owner, mode and ACL of the row before do not carry over.
    std::filesystem::remove(ini);
    std::ofstream(ini) << "[Launcher]\nTargetDir=" << fromIni << "\n";
    ASSERT_EQ(::chown(ini.c_str(), row.owner, row.group), 0);
    // Also explicit for the umask's sake: a file made by ofstream need not have the mode the row
    // asks for.
    ASSERT_EQ(::chmod(ini.c_str(), row.mode), 0);
    // Set after the mode, since a chmod on a file that has an ACL changes its mask and with it
    // what the entry grants. This row is the last, so skipping here loses none of the others.
    if (row.acl != nullptr && ::setxattr(ini.c_str(), "system.posix_acl_access", row.acl->data(),
                                         row.acl->size(), 0) != 0)
      GTEST_SKIP() << "the file system keeps no ACLs here";
    TLaunchControl control;
    control.SetExecutable("missing.zip");
    control.TargetDir = WideToAnsi(tmp.Windows("property"));
    control.Perform(kLaunchMessage);
    if (row.says == nullptr) {
      // The row that is read: the settings file wins over the property.
      EXPECT_EQ(control.TargetDir, fromIni + "\\");
      EXPECT_FALSE(LoggedStart(control, "Ignoring C:\\wytlms\\hvLaunch.ini ("));
      continue;
    }
    EXPECT_EQ(control.TargetDir, WideToAnsi(tmp.Windows("property")) + "\\");
    EXPECT_TRUE(LoggedStart(control, "Ignoring C:\\wytlms\\hvLaunch.ini (")) << row.says;
    bool named = false;
    // The cause stands somewhere inside a line, so the log is searched for it as a part;
    // LoggedStart only compares beginnings.
    for (int i = 0; i < control.Log().Count(); ++i)
      named = named || control.Log()[i].find(row.says) != std::string::npos;
    EXPECT_TRUE(named) << row.says;
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "initarget"));
  }
}

TEST(CopyDataCarrier, SendsBothWaysAndAnswers) {
  std::atomic<int> hostGot{0};
  // Answers 1 only when the data is "ping", so the answer Send returns also proves that the text
  // arrived whole.
  win::CopyDataHost host(900, [&](const win::CarriedMessage& m) -> int64_t {
    hostGot = static_cast<int>(m.dwData);
    return m.data == "ping" ? 1 : 2;
  });
  win::ManualEvent clientGot;
  auto link = win::CopyDataLink::Connect(host.WindowNumber(), [&](const win::CarriedMessage& m) {
    if (m.message == WM_CLOSE) clientGot.Set();
    return int64_t{5};
  });
  win::CarriedMessage m;
  m.target = host.WindowNumber();
  m.message = WM_COPYDATA;
  m.dwData = kCopyDataText;
  m.data = "ping";
  // The answer comes as an optional, which tells an answer of 0 from no answer at all.
  EXPECT_EQ(link->Send(m, 5000), std::optional<int64_t>(1));
  EXPECT_EQ(hostGot, static_cast<int>(kCopyDataText));
  win::CarriedMessage close;
  close.target = win::MakeWindowNumber(win::CurrentProcessId(), 1);
  close.message = WM_CLOSE;
  // Post does not wait for the receiver, hence the event; Send above came back only with the
  // answer.
  EXPECT_TRUE(host.Post(close));
  EXPECT_TRUE(clientGot.Wait(5000));
}

TEST(CopyDataCarrier, AnUnansweredSendEndsAtItsTimeOut) {
  win::ManualEvent release;
  win::CopyDataHost host(901, [&](const win::CarriedMessage& m) -> int64_t {
    // Holds the answer back until the test releases it. The 10 s limit lets the handler end even
    // if that never happens.
    release.Wait(10000);
    return static_cast<int64_t>(m.dwData);
  });
  auto link = win::CopyDataLink::Connect(host.WindowNumber(), nullptr);
  win::CarriedMessage m;
  m.target = host.WindowNumber();
  m.message = WM_COPYDATA;
  m.dwData = 7;
  const auto start = std::chrono::steady_clock::now();
  // After 200 ms the optional is empty. The 5 s bound below is well under the handler's 10 s, so a
  // send that waited for the handler would be noticed.
  EXPECT_FALSE(link->Send(m, 200).has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The event stays set, so the handler now returns 7 for the first send and does not block on the
  // second.
  release.Set();
  // The late answer to the first send is not taken for the answer to the next.
  m.dwData = 8;
  // The handler answers with the number it was sent, which tells the two apart: 8 is right, while
  // 7 would be the late answer to the first send.
  EXPECT_EQ(link->Send(m, 10000), std::optional<int64_t>(8));
}

// A course program hears when its launcher goes away: nobody is left to ask it to close,
// so its wait for a close request ends then, while a request that came before still counts.
TEST(CopyDataCarrier, TheCourseHearsWhenItsLauncherGoes) {
  for (const bool askedFirst : {false, true}) {
    SCOPED_TRACE(askedFirst ? "asked, then gone" : "gone");
    // Held by pointer so that the launcher's side can be destroyed in the middle of the test.
    auto host = std::make_unique<win::CopyDataHost>(
        902, [](const win::CarriedMessage&) -> int64_t { return 1; });
    TCourseLink course(host->WindowNumber());
    // The course has to make its window known before the host can post a close request to it.
    ASSERT_TRUE(course.AnnounceWindow());
    EXPECT_FALSE(course.LauncherGone());
    if (askedFirst) {
      win::CarriedMessage close;
      close.target = course.OwnWindow();
      close.message = WM_CLOSE;
      ASSERT_TRUE(host->Post(close));
    }
    // The request, if there was one, was posted before the host goes, so the wait must still
    // deliver it and return true.
    host.reset();
    // Generous: the wait ends as soon as the link has.
    EXPECT_EQ(course.WaitForCloseRequest(60000), askedFirst);
    // Not checked after a request: the wait then returns because of the request, and the end of
    // the link may not have been noticed yet.
    if (!askedFirst) {
      EXPECT_TRUE(course.LauncherGone());
    }
    EXPECT_FALSE(course.AnnounceClosing());
  }
}

TEST(CopyDataCarrier, NobodyListeningIsAnError) {
  // No host has this number, and Connect throws right away instead of returning a link whose sends
  // would time out.
  EXPECT_THROW(
      win::CopyDataLink::Connect(win::MakeWindowNumber(win::CurrentProcessId(), 999999), nullptr),
      win::SystemError);
}

TEST(ProcessStart, RunsAnImageAndTheStopEventEndsTheWait) {
  const std::string image = launchtest::ReadBytes("/bin/sleep");
  ASSERT_FALSE(image.empty());
  // The program is started from its bytes, not from its path, so its name has to be given as the
  // first argument.
  win::ChildProcess sleeper = win::StartProgramImage(AsBytes(image), {"sleep", "30"});
  win::ManualEvent stop;
  // The three results are told apart here: still running after 100 ms, stopped by the event, and
  // later ended.
  EXPECT_EQ(sleeper.Wait(&stop, 100), win::ChildProcess::WaitResult::TimedOut);
  stop.Set();
  // A limit of -1 waits without end, so only the event can finish it. Stopped ends the wait and
  // not the program, which is why Terminate follows.
  EXPECT_EQ(sleeper.Wait(&stop, -1), win::ChildProcess::WaitResult::Stopped);
  EXPECT_TRUE(sleeper.Terminate());
  // Waits without the event: it is still set and would end this wait at once.
  EXPECT_EQ(sleeper.Wait(nullptr, 10000), win::ChildProcess::WaitResult::Ended);
  // A program ended by a signal reports 128 plus the signal's number, as shells do; SIGTERM is 15,
  // which gives 143.
  EXPECT_EQ(sleeper.ExitCode(), 128 + 15);

  const std::string falseImage = launchtest::ReadBytes("/bin/false");
  win::ChildProcess f = win::StartProgramImage(AsBytes(falseImage), {"false"});
  EXPECT_EQ(f.Wait(nullptr, 10000), win::ChildProcess::WaitResult::Ended);
  EXPECT_EQ(f.ExitCode(), 1);
}

// A reader during the start waits for its outcome: the id of the program that started, or
// 0 for a start that failed (on any path out of the execute thread's work).
TEST(ProcessRecord, AReaderDuringTheStartGetsItsOutcome) {
  TProcessRecord record;
  EXPECT_EQ(record.ProcessId(), 0);  // nothing started: no wait
  // Called before the thread exists, so the reader below is sure to find a start under way. Called
  // inside the thread, it could come too late and the reader would get 0.
  record.Starting();
  std::thread started([&] { record.Started(4242); });
  // Returns only once the other thread has reported the start.
  EXPECT_EQ(record.ProcessId(), 4242);
  started.join();
  record.Ended();
  EXPECT_EQ(record.ProcessId(), 0);

  record.Starting();
  std::thread failed([&] {
    try {
      // The scope reports the failure when the exception unwinds it. Without it nothing would
      // announce an outcome, and the reader below would go on waiting.
      const TProcessRecord::StartScope scope(record);
      throw std::runtime_error("cannot start");
    } catch (const std::runtime_error&) {
    }
  });
  EXPECT_EQ(record.ProcessId(), 0);
  failed.join();
}

TEST(LaunchUnit, MakesTheFrameworksLaunchControl) {
  // The hooks are shared by the whole process, so they are copied here and put back at the end for
  // other tests.
  const TLaunchControlHooks saved = LaunchControlHooks();
  RegisterLaunchUnit();
  std::unique_ptr<TObject> control = LaunchControlHooks().Create();
  // Create hands out a plain TObject, so the cast proves which class was registered.
  auto* launch = dynamic_cast<TLaunchControl*>(control.get());
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(launch->BaggageItem, "_EX.ADB");
  // The version line is the first in the log and is there before any launch.
  EXPECT_EQ(launch->Log()[0], "Version: " + TLaunchControl::GetOwnFileVersion());
  LaunchControlHooks().CloseProgramWindows(*control);  // no program: nothing to close
  LaunchControlHooks() = saved;
}
