/*
 * Gives the rich-text tests a live control inside a parent window. Construction resets the control
 * library first, then creates the parent and, with its handle, the child. Edits and queries travel
 * to the control as messages, while the dumps read the document behind the window handle directly.
 * Notifications come back the other way and are kept by the parent in order of arrival.
 */
#pragma once
// A parent window that records the commands its children send, and a rich-text control in
// it made through the control library.

#include <string>
#include <vector>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/dump.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txmessages.h"

namespace richtext_test {

struct Command {
  WORD low;
  WORD code;
  HWND from;
};

class RecordingParent : public CWnd {
 public:
  std::vector<Command> commands;

 protected:
  // For a field notification the low word of wParam is the field id, as the click test checks.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return TRUE;
  }
};

class Control {
 public:
  Control() {
    richtext::ResetTx32ForTesting();
    parent.Create("Parent", "", 0, RECT{0, 0, 640, 480}, nullptr, 0);
    hwnd = Tx32CreateControl(parent.m_hWnd, 1010, RECT{10, 10, 410, 110}, nullptr);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(hwnd, message, wParam, lParam);
  }
  LRESULT Insert(const char* text) const {
    return Send(richtext::TX_INSERTTEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  int Field(const char* text) const {
    return static_cast<int>(Send(richtext::TX_FIELDINSERT, 0, reinterpret_cast<LPARAM>(text)));
  }
  // Positions count from zero and the end is exclusive; equal values place the caret without
  // selecting.
  void Select(int start, int end) const {
    int range[2] = {start, end};
    Send(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(range));
  }
  std::string FieldText(int id) const {
    // Zero-filled, so a field that does not exist reads as an empty string.
    char buffer[richtext::kMaxFieldText] = {};
    Send(richtext::TX_FIELDGETTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  // These readers dereference the window's document, so they may be used only while the window
  // exists.
  std::string Text() const { return richtext::DumpText(*richtext::DocumentOf(hwnd)); }
  std::string Html() const { return richtext::DumpHtml(*richtext::DocumentOf(hwnd)); }
  const richtext::Document& Doc() const { return *richtext::DocumentOf(hwnd); }

  RecordingParent parent;
  HWND hwnd = nullptr;
};

}  // namespace richtext_test
