#pragma once
// A parlora process driven line by line as a person at the terminal works: each action is
// typed at the prompt it was meant for, and every message box the program puts up on the
// way is answered as a person who means to go on answers it (yes, ok; cancel to a retry),
// so that no script stops at a question it did not foresee. The texts of the boxes are
// kept for the test to judge.

#include <string>
#include <vector>

#include "interactive.h"

namespace parloratest {

class AnsweringSession {
 public:
  // `parlora args...` in folder, with its options under config; waits for its first prompt.
  AnsweringSession(const std::vector<std::string>& args, const std::string& folder,
                   const std::string& config);

  // Types line; the prompt that follows once every box is answered, "" when the program
  // ended (or printed no prompt for a minute).
  const std::string& Act(const std::string& line);
  // Leaves dialogs with escape until the prompt is wanted or the program ended.
  const std::string& EscapeTo(const std::string& wanted);
  // The prompt the program waits at now, "" when it ended.
  const std::string& Prompt() const { return prompt_; }
  bool At(const std::string& prompt) const { return prompt_ == prompt; }
  // The texts of the boxes answered, in order.
  const std::vector<std::string>& Boxes() const { return boxes_; }
  const std::string& Output() const { return run_.Output(); }
  // The process itself, for a step the test answers by hand.
  Interactive& Process() { return run_; }
  int Finish();

 private:
  void AnswerBoxes();

  Interactive run_;
  std::string prompt_;
  std::vector<std::string> boxes_;
};

}  // namespace parloratest
