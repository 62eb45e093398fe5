#include "tests/support/tmux_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

}  // namespace

namespace {
// The runs of a screen with attributes that show with the SGR attribute `on` (off again
// with `off` or a reset), each ended by '|'.
std::string TextsWith(const std::string& screen, const std::string& on, const std::string& off) {
  std::string out;
  bool set = false;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      const std::size_t m = screen.find_first_of("mABCDHJK", i + 2);
      if (m == std::string::npos) break;
      if (screen[m] == 'm') {
        const bool was = set;
        const std::string codes = screen.substr(i + 2, m - i - 2);
        if (codes.empty()) set = false;
        std::size_t from = 0;
        while (from <= codes.size()) {
          const std::size_t semi = codes.find(';', from);
          const std::string code =
              codes.substr(from, semi == std::string::npos ? semi : semi - from);
          if (code == "0" || code == off) set = false;
          if (code == on) set = true;
          if (semi == std::string::npos) break;
          from = semi + 1;
        }
        if (was && !set) out += '|';
      }
      i = m;
      continue;
    }
    if (screen[i] == '\n' && set) out += '|';
    if (set && screen[i] != '\n') out += screen[i];
  }
  return out;
}
}  // namespace

std::string ReversedTexts(const std::string& screen) { return TextsWith(screen, "7", "27"); }
std::string UnderlinedTexts(const std::string& screen) { return TextsWith(screen, "4", "24"); }

std::string PlainText(const std::string& screen) {
  std::string out;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      // A control sequence runs to its final byte (0x40 to 0x7E).
      std::size_t end = i + 2;
      while (end < screen.size() && (screen[end] < 0x40 || screen[end] > 0x7E)) ++end;
      i = end;
      continue;
    }
    out += screen[i];
  }
  return out;
}

bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int cols, int rows) {
  static std::atomic<int> counter{0};
  m_socket = "wftest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const char* slow = std::getenv("TMUX_TESTS_SLOW_DRAWING");
  const std::string preload =
      slow != nullptr && *slow != '\0'
          ? "LD_PRELOAD=" + Quoted(SLOW_DRAW_LIBRARY) + "; export LD_PRELOAD; "
          : std::string();
  const std::string shell = "LANG=C.UTF-8 LC_ALL=C.UTF-8; export LANG LC_ALL; " + preload +
                            command + "; echo \"[exit $?]\"; sleep 600";
  // No user configuration: the same terminal everywhere.
  const std::string start = "tmux -u -L " + m_socket + " -f /dev/null new-session -d -x " +
                            std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
                            Quoted("sh -c " + Quoted(shell));
  if (std::system(start.c_str()) != 0) throw std::runtime_error("tmux did not start");
  Tmux("set-option -g status off");
  Tmux("set-option -g escape-time 0");
  m_tty = Tmux("display-message -p -t t '#{pane_tty}'");
  while (!m_tty.empty() && (m_tty.back() == '\n' || m_tty.back() == '\r')) m_tty.pop_back();
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments) const {
  return Run("tmux -u -L " + m_socket + " " + arguments + " 2>/dev/null");
}

void TmuxSession::WaitUntilRead() const {
  // tmux hands typed bytes to the terminal from its own loop: a round trip to the server
  // lets it write them; then the terminal's input queue tells whether the program has read
  // them. Without the terminal's name (tmux too old to tell it) there is nothing to wait on.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (;;) {
    Tmux("display-message -p -t t ''");
    if (m_tty.empty()) return;
    const int fd = ::open(m_tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return;
    int pending = 0;
    const bool known = ::ioctl(fd, FIONREAD, &pending) == 0;
    ::close(fd);
    if (!known || pending == 0 || std::chrono::steady_clock::now() > end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
  for (const std::string& key : keys) {
    Tmux("send-keys -t t " + Quoted(key));
    WaitUntilRead();
    // A terminal program takes Escape followed at once by another key for Alt plus that
    // key, as every terminal does: a lone Escape is one only when nothing follows within
    // the program's Alt window (30 ms), so the next key must come after that window.
    if (key == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void TmuxSession::SendText(const std::string& text) const {
  Tmux("send-keys -t t -l " + Quoted(text));
  WaitUntilRead();
}

void TmuxSession::Resize(int cols, int rows) const {
  Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  const std::string wanted = std::to_string(cols) + "x" + std::to_string(rows) + "\n";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (Tmux("display-message -p -t t '#{pane_width}x#{pane_height}'") != wanted &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TmuxSession::Click(int col, int row, bool twice) const {
  // The terminal's mouse reports (the X10 form the terminal description names): a press of
  // the left button and its release.
  const std::string at{static_cast<char>(32 + col + 1), static_cast<char>(32 + row + 1)};
  const std::string once = "\x1b[M " + at + "\x1b[M#" + at;
  Tmux("send-keys -t t -l " + Quoted(twice ? once + once : once));
  WaitUntilRead();
  // Two clicks within the program's double-click time (200 ms) are one double click, on
  // every terminal: a next click comes after that time.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

void TmuxSession::RightClick(int col, int row) const {
  const std::string at{static_cast<char>(32 + col + 1), static_cast<char>(32 + row + 1)};
  Tmux("send-keys -t t -l " + Quoted("\x1b[M\"" + at + "\x1b[M#" + at));
  WaitUntilRead();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // as after Click
}

std::string TmuxSession::Screen(bool attributes) const {
  return Tmux(std::string("capture-pane -p -t t") + (attributes ? " -e" : ""));
}

bool TmuxSession::WaitFor(const std::string& text, std::string* last,
                          std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string screen = Screen();
    if (last != nullptr) *last = screen;
    if (screen.find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForAll(const std::vector<std::string>& texts, std::string* last,
                             std::chrono::milliseconds timeout) const {
  return WaitUntil(
      [&texts](const std::string& screen) {
        for (const std::string& text : texts)
          if (screen.find(text) == std::string::npos) return false;
        return true;
      },
      last, false, timeout);
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& ready, std::string* last,
                            bool attributes, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string screen = Screen(attributes);
    if (last != nullptr) *last = screen;
    if (ready(screen)) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForChange(const std::string& before, std::string* last, bool attributes,
                                std::chrono::milliseconds timeout) const {
  return WaitUntil([&before](const std::string& screen) { return screen != before; }, last,
                   attributes, timeout);
}

std::pair<int, int> CellOf(const std::string& screen, const std::string& text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return {-1, -1};
  const std::size_t lineStart =
      screen.rfind('\n', at) == std::string::npos ? 0 : screen.rfind('\n', at) + 1;
  int row = 0;
  for (std::size_t i = 0; i < lineStart; ++i) row += screen[i] == '\n';
  int col = 0;
  for (std::size_t i = lineStart; i < at; ++i)
    col += (static_cast<unsigned char>(screen[i]) & 0xC0) != 0x80;  // one a character
  return {col, row};
}

std::string ScreenRow(const std::string& screen, int row) {
  std::size_t from = 0;
  for (int r = 0; r < row; ++r) {
    from = screen.find('\n', from);
    if (from == std::string::npos) return {};
    ++from;
  }
  const std::size_t end = screen.find('\n', from);
  return screen.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool TmuxSession::WaitForGone(const std::string& text, std::string* last,
                              std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::string screen = Screen();
    if (last != nullptr) *last = screen;
    if (screen.find(text) == std::string::npos) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace testsupport
