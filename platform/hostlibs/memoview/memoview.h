#pragma once
// Memoview: the host's translation memory (archive of translated sentences), as far as the
// look-up window uses it.
//
// TranslationMemoryIsUsed answers non-zero when the memory is available: the host's
// setting (MemoviewSetInUse), off until set. VXTMSucheDlg(text, 0, 0, 0) shows the archived
// sentence pairs that hold the text (ignoring case) in a small modal dialog of ours and
// answers 0, or kMemoviewNotShown when the memory is not in use or the text is empty. The
// archive is a few demo sentence pairs, German with English.
//
// Every call is recorded; a test may switch the answers (MemoviewSetAnswer), in which case
// no dialog opens. One state per process; user-interface thread.

#include <optional>
#include <string>
#include <vector>

inline constexpr int kMemoviewNotShown = 1;
inline constexpr unsigned kMemoviewDialog = 7200;
inline constexpr int kMemoviewList = 7201;

int TranslationMemoryIsUsed();
int VXTMSucheDlg(const char* text, int reserved1, int reserved2, int reserved3);

// --- our own entry points for the host stand-in and tests ---
struct MemoviewCall {
  std::string function;  // "used" or "search"
  std::string text;      // Windows-1252
};
std::vector<MemoviewCall> MemoviewCalls();
void MemoviewClearCalls();
void MemoviewSetInUse(bool inUse);
// Answers for both calls without the memory: {in use, search answer}; std::nullopt: real.
void MemoviewSetAnswer(std::optional<std::pair<int, int>> answers);
// The archived pairs that hold the text ("German sentence = English sentence").
std::vector<std::string> MemoviewSentencesFor(const std::string& text);
