#pragma once
// A TerminalPlayer reading a given text and installed as the thread's responder for as long
// as the session lives; what it wrote is in Output().

#include <sstream>
#include <string>
#include <string_view>

#include "apps/parlora/player/terminalplayer.h"
#include "platform/classlib/uidriver.h"

class PlayerSession {
 public:
  explicit PlayerSession(std::string_view input, bool echo = false)
      : m_in(std::string(input)), m_player(m_in, m_out) {
    m_player.SetEcho(echo);
    m_previous = UiDriver::Current().SetResponder(&m_player);
  }
  ~PlayerSession() { UiDriver::Current().SetResponder(m_previous); }
  PlayerSession(const PlayerSession&) = delete;
  PlayerSession& operator=(const PlayerSession&) = delete;

  std::string Output() const { return m_out.str(); }

 private:
  std::istringstream m_in;
  std::ostringstream m_out;
  TerminalPlayer m_player;
  UiResponder* m_previous = nullptr;
};

// How often `part` occurs in `text`.
inline int Occurrences(std::string_view text, std::string_view part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
