#include "answeringsession.h"

namespace parloratest {
namespace {

constexpr char kAnswerPrompt[] = "answer> ";

// The answer to the box whose buttons line is given: go on where the box allows it.
std::string AnswerTo(const std::string& buttons) {
  if (buttons.find(" yes") != std::string::npos) return "yes";
  if (buttons.find(" retry") != std::string::npos) return "cancel";
  if (buttons.find(" ok") != std::string::npos) return "ok";
  return "1";
}

}  // namespace

AnsweringSession::AnsweringSession(const std::vector<std::string>& args, const std::string& folder,
                                   const std::string& config)
    : run_(args, folder, config) {
  if (run_.Started()) prompt_ = run_.AwaitPrompt();
  AnswerBoxes();
}

void AnsweringSession::AnswerBoxes() {
  while (prompt_ == kAnswerPrompt) {
    const std::string& out = run_.Output();
    const std::size_t box = out.rfind("message box \"");
    const std::size_t buttons = out.rfind("buttons:");
    if (box == std::string::npos || buttons == std::string::npos || buttons < box) {
      prompt_ = "";
      return;
    }
    boxes_.push_back(out.substr(box, buttons - box));
    run_.Type(AnswerTo(out.substr(buttons, out.find('\n', buttons) - buttons)));
    prompt_ = run_.AwaitPrompt();
  }
}

const std::string& AnsweringSession::Act(const std::string& line) {
  if (prompt_.empty() || !run_.Type(line)) {
    prompt_.clear();
    return prompt_;
  }
  prompt_ = run_.AwaitPrompt();
  AnswerBoxes();
  return prompt_;
}

const std::string& AnsweringSession::EscapeTo(const std::string& wanted) {
  // A dialog that does not close on escape keeps its prompt: give up after a few.
  for (int tries = 0; tries < 8 && !prompt_.empty() && prompt_ != wanted; ++tries) Act("escape");
  return prompt_;
}

int AnsweringSession::Finish() {
  run_.CloseInput();
  prompt_.clear();
  return run_.Finish();
}

}  // namespace parloratest
