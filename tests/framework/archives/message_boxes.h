#pragma once
// Captures the message boxes of the archive code while alive: the scripted user of the
// process answers them through this responder, which keeps each box (texts in UTF-8) and
// answers OK. A dialog or a file dialog meanwhile is a fault of the test.

#include <string>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "platform/win/messagebox.h"

class MessageBoxCapture : public UiResponder {
 public:
  MessageBoxCapture() : previous_(UiDriver::Current().SetResponder(this)) {}
  ~MessageBoxCapture() override { UiDriver::Current().SetResponder(previous_); }
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<unsigned> types;

  int AnswerMessageBox(const MessageBoxRecord& box) override {
    texts.push_back(win::Cp1252ToUtf8(box.text));
    captions.push_back(win::Cp1252ToUtf8(box.caption));
    types.push_back(box.type);
    return win::IDOK;
  }
  void PlayDialog(UINT templateId, DialogPlayer&) override {
    throw UiScriptError("unexpected dialog " + std::to_string(templateId));
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override {
    throw UiScriptError("unexpected file dialog");
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override {
    throw UiScriptError("unexpected popup menu");
  }

 private:
  UiResponder* previous_;
};
