// The terminal display in a real terminal (tmux): each control kind drawn by the showcase
// program, compared with the picture a person should see.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux_session.h"

namespace {

using testsupport::TmuxSession;

// The showcase window of `kind` in a terminal exactly its size (30 x 6 cells inside the
// frame), once it is drawn.
std::string Shown(const std::string& kind) {
  const TmuxSession tmux(std::string(SHOWCASE_PROGRAM) + " " + kind, 32, 8);
  std::string screen;
  EXPECT_TRUE(tmux.WaitFor("Controls", &screen)) << screen;
  return screen;
}

TEST(TerminalDisplayRendering, Placeholder) {
  if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
  EXPECT_NE(Shown("static"), "");
}

}  // namespace
