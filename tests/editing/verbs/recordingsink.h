#pragma once
// A text sink for the edit-word tests: every call lands in one readable transcript, fields
// get increasing ids like the real control's, and the field texts are kept by id.
//
// Transcript notation: plain text as written; "{id:text}" a field; "<b>" "</b>", "<i>"
// "</i>", "<u>" "</u>" the styles; "|" a new line; "[text]" coloured text.

#include <map>
#include <string>

#include "editing/entrytextview.h"

class RecordingSink : public CEntryTextView {
 public:
  void Text(const char* text) override { transcript += text; }
  int FieldText(const char* text) override {
    const int id = ++lastId;
    fields[id] = text;
    transcript += "{" + std::to_string(id) + ":" + text + "}";
    return id;
  }
  void Bold(int on) override { transcript += on ? "<b>" : "</b>"; }
  void Italic(int on) override { transcript += on ? "<i>" : "</i>"; }
  void Underline(int on) override { transcript += on ? "<u>" : "</u>"; }
  void NewLine() override { transcript += "|"; }
  LRESULT ColouredText(const char* text, COLORREF colour) override {
    transcript += std::string("[") + text + "]";
    lastColour = colour;
    return 0;
  }

  std::string transcript;
  std::map<int, std::string> fields;
  int lastId = 0;
  COLORREF lastColour = 0;
};
