// Each shared object has its own module state: two libraries built from the same code see
// their own resources, module file and application object, and a host that calls into one,
// which calls back into the host, which calls the other, gets every state back in turn, also
// when an exception passes through.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/classlib/cwinapp.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/win/modules.h"
#include "platform/win/volumes.h"
#include "tests/platform/classlib/moduleprobe/probe.h"

// Probe b is linked to this program (CMakeLists.txt): its entry points and every symbol it
// exports are in the global scope, before those of probe a, which is loaded at run time.
extern "C" void ProbeLook(ProbeView* view);

namespace {

const ResourceModule kHost = {"host", nullptr, 0, nullptr, 0, nullptr, 0};

struct Probe {
  explicit Probe(const char* file) : module(win::LoadLibraryW(win::WindowsFileName(file))) {
    if (!module) return;
    look = reinterpret_cast<ProbeLookFn>(win::GetProcAddress(module, "ProbeLook"));
    callBack = reinterpret_cast<ProbeCallBackFn>(win::GetProcAddress(module, "ProbeCallBack"));
  }
  ~Probe() { Unload(); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  void Unload() {
    if (module) win::FreeLibrary(module);
    module = nullptr;
  }
  ProbeView View() const {
    ProbeView view;
    look(&view);
    return view;
  }
  win::HMODULE module;
  ProbeLookFn look = nullptr;
  ProbeCallBackFn callBack = nullptr;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class SharedModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(a.look && a.callBack) << WF_PROBE_A;
    ASSERT_TRUE(b.look && b.callBack) << WF_PROBE_B;
    AfxSetResourceHandle(RegisterResourceModule(kHost));
    AfxSetAppName("host");
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    AfxSetAppName("");
  }
  void ExpectHostState() const {
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), RegisterResourceModule(kHost));
    EXPECT_STREQ(AfxGetAppName(), "host");
    EXPECT_EQ(AfxGetApp(), nullptr);
  }
  Probe a{WF_PROBE_A};
  Probe b{WF_PROBE_B};
};

TEST_F(SharedModuleTest, EachLibrarySeesItsOwnResourcesFileAndApplication) {
  ASSERT_EQ(b.look, &ProbeLook);
  const ProbeView va = a.View();
  const ProbeView vb = b.View();
  ExpectHostState();
  EXPECT_NE(va.state, vb.state);
  EXPECT_NE(va.state, AfxGetAppModuleState());
  // Resources: each its own, current in its state.
  ASSERT_NE(va.instance, nullptr);
  EXPECT_NE(va.instance, vb.instance);
  EXPECT_EQ(va.resources, va.instance);
  EXPECT_EQ(vb.resources, vb.instance);
  EXPECT_STREQ(va.text, "text of probe a");
  EXPECT_STREQ(vb.text, "text of probe b");
  // Module file: the library's own, in Windows form; the host reads the same by handle.
  EXPECT_TRUE(EndsWith(va.fileName, "\\libclasslib_probe_a.so")) << va.fileName;
  EXPECT_TRUE(EndsWith(vb.fileName, "\\libclasslib_probe_b.so")) << vb.fileName;
  char name[512] = {};
  ASSERT_GT(GetModuleFileName(va.instance, name, sizeof name), 0u);
  EXPECT_STREQ(name, va.fileName);
  // Application object: made at load for the library's own state, which it named.
  ASSERT_NE(va.app, nullptr);
  ASSERT_NE(vb.app, nullptr);
  EXPECT_NE(va.app, vb.app);
  EXPECT_STREQ(va.appName, "app of probe a");
  EXPECT_STREQ(vb.appName, "app of probe b");
}

TEST_F(SharedModuleTest, UnloadingEndsTheLibrarysModule) {
  const ProbeView va = a.View();
  ASSERT_NE(GetResourceModule(va.instance), nullptr);
  a.Unload();
  EXPECT_EQ(GetResourceModule(va.instance), nullptr);
  char name[512] = {};
  EXPECT_EQ(GetModuleFileName(va.instance, name, sizeof name), 0u);
  // The other library keeps its own.
  EXPECT_STREQ(b.View().text, "text of probe b");
  ExpectHostState();
}

// The host's side of a call-back: what state it runs under, and (on the way from the first
// library) a call into the second one.
struct CallBackRecord {
  Probe* next = nullptr;
  bool nextFails = false;
  const void* seen = nullptr;
  const void* seenAfterNext = nullptr;
  int nextAnswer = -1;
  bool caught = false;
  bool catchNext = false;
};

void HostCallBack(void* context) {
  auto* record = static_cast<CallBackRecord*>(context);
  record->seen = AfxGetModuleState();
  if (!record->next) return;
  CallBackRecord inner;
  if (record->catchNext) {
    try {
      record->next->callBack(&HostCallBack, &inner, record->nextFails ? 1 : 0);
    } catch (const std::runtime_error&) {
      record->caught = true;
    }
  } else {
    record->nextAnswer = record->next->callBack(&HostCallBack, &inner, record->nextFails ? 1 : 0);
  }
  // Inside the second library's call-back the host ran under the second library's state.
  EXPECT_EQ(inner.seen, record->next->View().state);
  record->seenAfterNext = AfxGetModuleState();
}

TEST_F(SharedModuleTest, NestedSwitchesGiveEachCallerItsStateBack) {
  const void* stateA = a.View().state;
  CallBackRecord record;
  record.next = &b;
  EXPECT_EQ(a.callBack(&HostCallBack, &record, 0), 1);
  EXPECT_EQ(record.seen, stateA);  // a host call-back runs under the library that called it
  EXPECT_EQ(record.nextAnswer, 1);
  EXPECT_EQ(record.seenAfterNext, stateA);
  ExpectHostState();
}

TEST_F(SharedModuleTest, StatesComeBackWhenAnExceptionPassesThrough) {
  const void* stateA = a.View().state;
  // The second library throws; the host's call-back inside the first catches it.
  CallBackRecord caught;
  caught.next = &b;
  caught.nextFails = true;
  caught.catchNext = true;
  EXPECT_EQ(a.callBack(&HostCallBack, &caught, 0), 1);
  EXPECT_TRUE(caught.caught);
  EXPECT_EQ(caught.seenAfterNext, stateA);
  ExpectHostState();
  // Nobody catches until the host: both switches unwind.
  CallBackRecord through;
  through.next = &b;
  through.nextFails = true;
  EXPECT_THROW(a.callBack(&HostCallBack, &through, 0), std::runtime_error);
  ExpectHostState();
  // The first library throws after a nested call that returned normally.
  CallBackRecord last;
  last.next = &b;
  EXPECT_THROW(a.callBack(&HostCallBack, &last, 1), std::runtime_error);
  EXPECT_EQ(last.seenAfterNext, stateA);
  ExpectHostState();
}

}  // namespace
