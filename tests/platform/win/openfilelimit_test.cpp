// The soft limit of open files is raised to the hard one, never past it, and a message
// about a failure for want of descriptors names the limits it met.
#include "platform/win/openfilelimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace openfilelimit_test {
namespace {

// In a child with the given limits: 0 when raising gives the hard limit as the soft one and
// the text names what it should.
int RaiseWithin(rlim_t soft, rlim_t hard, const std::string& says) {
  const rlimit limit{soft, hard};
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
  const win::OpenFileLimit raised = win::RaiseOpenFileLimit();
  if (raised.soft != hard || raised.hard != hard) return 11;
  rlimit now{};
  if (::getrlimit(RLIMIT_NOFILE, &now) != 0 || now.rlim_cur != hard) return 12;
  return win::OpenFileLimitText().find(says) != std::string::npos ? 0 : 13;
}

TEST(OpenFileLimit, TheSoftLimitIsRaisedToTheHardOne) {
  struct Case {
    rlim_t soft, hard;
    const char* says;
  };
  for (const Case& c : {Case{64, 256, "at most 256 open files, its hard limit (ulimit -Hn)"},
                        Case{256, 256, "at most 256 open files, its hard limit"}}) {
    SCOPED_TRACE(std::to_string(c.soft) + " of " + std::to_string(c.hard));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(RaiseWithin(c.soft, c.hard, c.says));
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: limits not set, 11/12: not raised, 13: text";
  }
}

TEST(OpenFileLimit, TheTextSaysWhatTheHardLimitWouldAllow) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{64, 256};
    const bool says = ::setrlimit(RLIMIT_NOFILE, &limit) == 0 &&
                      win::OpenFileLimitText() ==
                          "this process may hold at most 64 open files (its hard limit allows 256)";
    ::_exit(says ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace openfilelimit_test
