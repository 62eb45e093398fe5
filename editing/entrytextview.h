#pragma once
// The text sink: every rendering of an entry goes through these operations, which land in
// a rich-text control (CEntryTextView) or as HTML in a buffer (CEntryHtmlWriter,
// entryhtmlwriter.h). Colours are COLORREF values (red in the low byte); on/off arguments
// are ints, non-zero for on.
//
// CEntryTextView drives a rich-text control window that it subclasses (AttachControl).
// Every editable piece of an entry is a numbered field of the control; the control numbers
// its fields 1, 2, 3 ... after its text is emptied, so the last field id is also the number
// of fields. The view never lets the keyboard change the text: Left/Up and Right/Down and
// Delete on a number field become commands sent to the parent (the navigation table);
// PageUp/PageDown and Home/End send Right or Left commands until the field a page away
// or the last or first field is current; all other keys, key releases and characters are
// swallowed, and copying copies nothing.
//
// Navigation table: ten command ids, -1 for none. The view reads index 2 (Delete on a sense
// number), 4 (Delete on a translation number or on the field right after one), 6 (Left or
// Up) and 7 (Right or Down); the others are carried for the owner.

#include "platform/classlib/cwnd.h"
#include "platform/export.h"

// Exported: a host renders an entry editable into its own control through it.
class WF_EXPORT CEntryTextView : public CWnd {
 public:
  static constexpr int kCommandCount = 10;
  static constexpr int kDeleteSense = 2;
  static constexpr int kDeleteTranslation = 4;
  static constexpr int kPrevious = 6;
  static constexpr int kNext = 7;
  static constexpr COLORREF kFieldColour = 0x7D7D00;  // red 0, green 125, blue 125

  CEntryTextView();                                            // every command -1
  explicit CEntryTextView(const int commands[kCommandCount]);  // copies the table
  ~CEntryTextView() override = default;  // destroys the control window with it

  // The attach sequence after the owner created and showed the control: subclass the
  // window, set the view mode and the scroll bars, configure. FALSE when the window is gone
  // or has an object already.
  BOOL AttachControl(HWND control);

  int GetLastFieldId() const { return m_lastFieldId; }
  int GetCurrentFieldId() const { return m_currentFieldId; }
  void SetCurrentFieldId(int id) { m_currentFieldId = id; }
  const int* GetCommands() const { return m_commands; }

  // --- the sink, in the order of its slots ---
  // Empties a control that holds text: window text "", base format, repaint, last field 0.
  virtual void Clear();
  virtual int QueryFieldCount();  // the control's field count; no part of the system asks
  virtual int ReselectField();    // SelectField(current field)
  // Selects the field's characters, makes it current; answers the control's answer to the
  // range query (0 for a field it does not have).
  virtual int SelectField(int id);
  virtual void Indent(int level);  // left indent level * 100 + 200 for what follows
  virtual void NewLine();
  virtual void SetColour(COLORREF colour);
  virtual void Underline(int on);
  virtual void Italic(int on);
  // Writes text at the end. Answers nothing: a position into the output would not outlive
  // the next write of a writer whose buffer grows (GetLength tells where the end is).
  virtual void AppendRaw(const char* text);
  virtual LRESULT ColouredText(const char* text, COLORREF colour);
  virtual void Text(const char* text);  // at the insertion point
  virtual void Bold(int on);
  virtual int FieldText(const char* text);  // a new field in the field colour; its id
  // Copies the field's text into buffer (at least 2048 bytes; longer texts are cut).
  virtual void GetFieldText(int id, char* buffer);
  virtual void SetFieldText(int id, const char* text);
  virtual void Reserved(int first, int second);  // an unused slot; does nothing
  virtual void RestoreBaseFormat();
  virtual void ConfigureControl();
  virtual void Show(int on);

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  // PageUp/PageDown: to the field a view's lines away; Home/End: to the first or last field.
  void PageThroughFields(UINT key);
  int LineOfField(int id);  // the line a field starts on, from 0
  LRESULT OnSwallow(WPARAM wParam, LPARAM lParam);
  LRESULT OnFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnCopy(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_lastFieldId = 0;
  int m_currentFieldId = 0;
  int m_commands[kCommandCount];

 private:
  void Command(int index);
};
