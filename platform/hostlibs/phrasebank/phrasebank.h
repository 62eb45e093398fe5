#pragma once
// Phrasebank: the host's dictionary of idioms, as far as the look-up window uses it.
//
// PHBKIsInUse answers non-zero when the idiom dictionary is available: the host's setting
// (PhrasebankSetInUse), off until set. PHBKShowDlg(pair, english, owner, text, 0) shows the
// idioms that hold the text (a word of it, ignoring case) in a small modal dialog of ours,
// owned by `owner`, with German or English labels: 0 when shown, kPhrasebankNotShown when
// the dictionary is not in use or the text is empty. The idioms are a few demo ones, German
// with English (language pairs 0 and 1); other pairs show an empty list.
//
// Every call is recorded; a test may switch the answers (PhrasebankSetAnswer), in which case
// no dialog opens. One state per process; user-interface thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/wintypes.h"

inline constexpr int kPhrasebankNotShown = 1;
// The dialog's template in the library's own resources.
inline constexpr unsigned kPhrasebankDialog = 7100;
inline constexpr int kPhrasebankList = 7101;

int PHBKIsInUse();
int PHBKShowDlg(int languagePair, int english, HWND owner, const char* text, int reserved);

// --- our own entry points for the host stand-in and tests ---
struct PhrasebankCall {
  std::string function;  // "inuse" or "show"
  int languagePair = 0;
  int english = 0;
  HWND owner = nullptr;
  std::string text;  // Windows-1252
};
std::vector<PhrasebankCall> PhrasebankCalls();
void PhrasebankClearCalls();
void PhrasebankSetInUse(bool inUse);
// Answers for both calls without the dictionary: {in use, show answer}; std::nullopt: real.
void PhrasebankSetAnswer(std::optional<std::pair<int, int>> answers);
// The demo idioms that hold a word of the text (Windows-1252 lines "idiom - translation").
std::vector<std::string> PhrasebankIdiomsFor(int languagePair, const std::string& text);
