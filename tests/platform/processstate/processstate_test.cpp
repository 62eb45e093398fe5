// A host and a library it loads share one copy of the platform's process state: the window
// layer with its scripted user and resource modules, the engine's session table and the
// options object. Were a layer linked statically into both, each would see its own copy and
// the library would not find what the host set up.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/win/modules.h"
#include "platform/win/volumes.h"
#include "tests/platform/processstate/probe/probe.h"

namespace {

// Every test loads the probe library anew and frees it afterwards, and calls into it only through
// pointers looked up by name. That keeps host and library separate modules, so a value both can
// see has to come from a shared platform layer.
class ProcessStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = win::LoadLibraryW(win::WindowsFileName(WF_PROBE_LIBRARY));
    ASSERT_NE(probe, nullptr) << WF_PROBE_LIBRARY;
  }
  // A failed assertion in SetUp skips the test body but TearDown still runs, so the handle may be
  // null here.
  void TearDown() override {
    if (probe != nullptr) win::FreeLibrary(probe);
  }
  // The cast is unchecked: Fn has to match the signature of the exported function exactly. An
  // unknown name gives null, which the tests assert on before they call.
  template <typename Fn>
  Fn Entry(const char* name) {
    return reinterpret_cast<Fn>(win::GetProcAddress(probe, name));
  }

  win::HMODULE probe = nullptr;
};

TEST_F(ProcessStateTest, ExportsOnlyTheMarkedEntryPoints) {
  EXPECT_NE(Entry<ProbeResourceHandleFn>("ProbeResourceHandle"), nullptr);
  // ProbeInternal has C linkage, so its plain name would be found if it were exported. The null
  // therefore comes from its hidden visibility and not from a mangled name.
  EXPECT_EQ(win::GetProcAddress(probe, "ProbeInternal"), nullptr);
}

TEST_F(ProcessStateTest, LibrarySeesTheResourceHandleTheHostSet) {
  const auto probeHandle = Entry<ProbeResourceHandleFn>("ProbeResourceHandle");
  ASSERT_NE(probeHandle, nullptr);
  static const ResourceModule kHostModule = {"host", nullptr, 0, nullptr, 0, nullptr, 0};
  // The handle is state of the whole process, so it is put back at the end; otherwise later tests
  // would run with the host module still current.
  const HINSTANCE before = AfxGetResourceHandle();
  const HINSTANCE host = RegisterResourceModule(kHostModule);
  AfxSetResourceHandle(host);
  EXPECT_EQ(probeHandle(), host);
  AfxSetResourceHandle(before);
}

TEST_F(ProcessStateTest, HostReadsTheResourceModuleTheLibraryRegistered) {
  const auto registerModule = Entry<ProbeRegisterModuleFn>("ProbeRegisterModule");
  ASSERT_NE(registerModule, nullptr);
  const HINSTANCE module = registerModule();
  // The module's strings are static data of the library, so they are read while the probe is still
  // loaded.
  ASSERT_NE(GetResourceModule(module), nullptr);
  char text[64] = {};
  ASSERT_GT(LoadString(module, kProbeStringId, text, sizeof text), 0);
  EXPECT_STREQ(text, kProbeString);
}

TEST_F(ProcessStateTest, HostsScriptedUserAnswersTheLibrarysMessageBox) {
  const auto messageBox = Entry<ProbeMessageBoxFn>("ProbeMessageBox");
  ASSERT_NE(messageBox, nullptr);
  UiDriver& ui = UiDriver::Current();
  ui.Reset();
  // The answer is queued before the library asks. VerifyDone then checks that the scripted box was
  // really used up.
  ui.ExpectMessageBox(IDNO, "Save the entry?");
  EXPECT_EQ(messageBox("Save the entry?"), IDNO);
  ui.VerifyDone();
}

TEST_F(ProcessStateTest, LibraryFindsTheHostsWindow) {
  const auto isWindow = Entry<ProbeIsWindowFn>("ProbeIsWindow");
  ASSERT_NE(isWindow, nullptr);
  CWnd frame;
  ASSERT_TRUE(frame.Create("Frame", "host", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0));
  EXPECT_EQ(isWindow(frame.m_hWnd), 1);
  frame.DestroyWindow();
  EXPECT_EQ(isWindow(frame.m_hWnd), 0);
}

TEST_F(ProcessStateTest, HostClosesTheSessionTheLibraryOpened) {
  const auto createSession = Entry<ProbeCreateSessionFn>("ProbeCreateSession");
  ASSERT_NE(createSession, nullptr);
  const long session = createSession();
  ASSERT_NE(session, -1);
  EXPECT_EQ(LexCloseSession(session), 0);
  // The second close is refused, which shows that the first one removed the session from the table
  // the library had entered it in.
  EXPECT_EQ(LexCloseSession(session), LEX_E_HANDLE);
}

TEST_F(ProcessStateTest, LibrarySeesTheOptionsTheHostLoaded) {
  const auto options = Entry<ProbeOptionsFn>("ProbeOptions");
  ASSERT_NE(options, nullptr);
  // A missing settings file gives default options.
  ASSERT_EQ(PrefdeckLoad("/nonexistent/processstate/settings.ini"), 0);
  // Without this check the comparison below would also pass with two null pointers.
  ASSERT_NE(GetPOptionen(), nullptr);
  EXPECT_EQ(options(), GetPOptionen());
  PrefdeckUnload();
  EXPECT_EQ(options(), nullptr);
}

}  // namespace
