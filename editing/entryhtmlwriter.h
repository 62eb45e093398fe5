#pragma once
// The HTML text sink: the same calls as CEntryTextView, written as HTML. It is never a
// window; field operations write nothing (FieldText answers -1), so renderers for HTML
// write their texts with Text or ColouredText.
//
// Output goes either into the caller's buffer or into a buffer of the writer's own that
// grows. In the caller's buffer the writer never writes past the room given: a piece that
// does not fit whole is refused, and so is everything after it (Overflowed() tells), so the
// output is a clean prefix of the rendering and always NUL-terminated. Entry texts (Text,
// ColouredText) are escaped for HTML ('<', '>', '&', '"', '\''); AppendRaw writes its text
// as given, which is how the writer writes its own markup.

#include <cstddef>
#include <string>

#include "editing/entrytextview.h"

class CEntryHtmlWriter : public CEntryTextView {
 public:
  CEntryHtmlWriter();  // into a growing buffer of its own
  // Into the caller's buffer from position on; room counts the bytes available there, the
  // terminating NUL included. Writes the NUL at once when there is room for it.
  CEntryHtmlWriter(char* position, std::size_t room);

  const char* GetOutput() const;  // from the output start, NUL-terminated
  std::size_t GetLength() const;  // bytes written, without the NUL
  bool Overflowed() const { return m_overflowed; }

  void Clear() override {}
  int QueryFieldCount() override { return -1; }
  int ReselectField() override { return -1; }
  int SelectField(int) override { return -1; }
  void Indent(int) override {}
  void NewLine() override;
  void SetColour(COLORREF colour) override;
  void Underline(int on) override;
  void Italic(int on) override;
  void AppendRaw(const char* text) override;
  LRESULT ColouredText(const char* text, COLORREF colour) override;
  void Text(const char* text) override;
  void Bold(int on) override;
  int FieldText(const char*) override { return -1; }
  void GetFieldText(int, char*) override {}
  void SetFieldText(int, const char*) override {}
  void RestoreBaseFormat() override {}
  void ConfigureControl() override {}
  void Show(int) override {}

 private:
  char* m_start = nullptr;     // caller's buffer: output start
  char* m_position = nullptr;  // caller's buffer: write position (at the NUL)
  std::size_t m_room = 0;      // caller's buffer: bytes from m_start, NUL included
  bool m_growing = false;
  bool m_overflowed = false;
  std::string m_grown;
};
