#pragma once
// TXWindow: the entry window. It shows the entry HTML of one dictionary entry in a rich-text
// control and makes it interactive. The style sheets write every interactive piece of text
// as a link whose target says what it is (InterpretLink); after a load the display pass
// reads every link field, collapses the fields of the kinds the display mask hides (their
// text is parked in the field's data and replaced by a blank), colours some kinds, and
// collects the vocabulary of the entry into the attached XMLHelpers object. A left click on
// a word or translation expands or collapses the fields that follow it; a right click asks
// the parent window for a context menu with WM_COPYDATA (kContextMenuRequest).
//
// Wordforge embeds the object, writes the vocabulary source through the inline
// setXMLSource and reads the control object and window handle right after InitTX, so the
// order of the data members below is part of the interface. Collapse states live in the
// control's field links ("collapsed" prefix) and field data, nowhere else.

#include "platform/classlib/cstring.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/geometry.h"
#include "platform/export.h"
#include "platform/richtext/txmessages.h"

class CTXTextControl;
class XMLHelpers;

// The first payload integer (and the dwData) of the context-menu request.
inline constexpr int kContextMenuRequest = 1036;

class WF_EXPORT TXWindow : public CWnd {
 public:
  // Link kinds, as bits.
  enum LinkKind : unsigned {
    kNone = 0,
    kSyntaxSimple = 1,
    kSyntaxComplex = 2,
    kSemType = 4,
    kTransferCondition = 8,
    kSubjectArea = 16,
    kDescription = 32,
    kWord = 64,
    kTranslation = 128,
    kEmpty = 256,
    kIntro = 512,
    kReadAloud = 1024,
    kReverseTranslation = 2048,
    kReverseTranslationList = 4096,
    kPartOfSpeech = 8192,
    kTermDbName = 16384,
    kTermDbNameUser = 16385,
    kTermDbNameAdded = 16386,
  };
  // Collapse states.
  enum LinkState {
    kCollapsed = 100,
    kExpanded = 200,
    kCollapsedPicture = 300,
    kExpandedPicture = 400,
  };

  TXWindow();
  ~TXWindow() override;

  // Creates the control in the parent: id 1000 as a CTXTextControl object, any other id as
  // a plain control window. 1 (or the object's Create result) on success, 0 when the control
  // cannot be made, -1 when the control library is older than 1012.
  int InitTX(CWnd* parent, UINT id, CRect rect);
  void setXMLSource(XMLHelpers* source) { m_pXMLSource = source; }
  void SetHTMLString(CString& html);
  // Shows html; listArg goes into every vocabulary record; increment is added to the
  // end-of-last-field counter; iconSize 8 picks the 14-pixel arrow. 0, or -1 for no html.
  int ShowHTML(CString& html, int listArg, UINT increment, int iconSize);
  // shown: the kinds to show; the maskable kinds it lacks are hidden.
  void SetPreferredDisplay(long shown);
  int AllFieldsHidden();
  // Marks translation n (0: the first) of the sense whose word field has the link senseLink
  // with the arrow. 0 when placed, -1 otherwise.
  int HighLightPreferred(const CString& senseLink, char* unused, int n);
  void ShowPreferred();
  // Tooltip of a complement frame: the frame of the entry id behind the link's last "/".
  void ShowSlotframe(char* link);
  int adjustTX(RECT* rect);
  int TextTooBig(RECT* rect);
  CTXTextControl* GetTXCtrl();  // nullptr for a plain control window
  HWND GetTXHwnd();
  CString LastTranslationClicked();
  // The owner hands over the messages of the control window: 1 when handled (not to be
  // dispatched), 0 when the message goes its normal way.
  BOOL PreTranslateMessage(MSG* msg) override;

  // Tooltips.
  int TTSetCurrentText(int field);
  CString TTGetFieldText();
  void TTSetClickPoint(CPoint point);
  CPoint TTGetClickPoint();

  // Field queries and accessors: each one exchange with the control.
  int GetFieldPosition(int& field, int* range);
  int MyGetLinkLocation(int field, CString& text);
  int MyGetTargetName(int field, CString& text);
  int MyFieldGetTypeText(int field, CString& text, int* type = nullptr);
  int MyFieldGetText(int field, CString& text);
  int MyFieldGetData(int field, richtext::TX_FIELDDATA& record);
  int MyFieldGetDataHelper(int field, CString& text);
  int MyHGlobalToString(HGLOBAL handle, CString& text);
  int MyGetCurrentStyle(CString& text);
  int MyInputPosFromPoint(CPoint point, int flag);
  int SetFieldFocussed();
  int GetFieldFocussed();
  void LastField(UINT field);
  UINT LastField();
  UINT EndOfLastField();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The control shows an entry and is never edited: characters, Backspace and Delete that
  // reach it by any road are swallowed.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int ShowHTMLEntry(int listArg);
  void SetIconPath(int unused);
  void SetWorkingDir();
  int InterpretLink(const CString& link, CString& text, int* state);
  BOOL IsPictureField(const CString& link);
  BOOL StringIsNumber(CString text);
  BOOL StringIsAlphaNumeric(const CString& text);
  void CollapseField(int kind, int field, const CString& link);
  void ExpandField(int field, const CString& link);
  int ChangeActiveField(int field);
  int ToggleFields(int field);
  void ProcessMarkedFields(int listArg);
  bool SetLinkStyle(int field, int kind);
  bool SelectField(int field);
  void UnderlineSelection();
  int ShowFieldIcon(int field, int kind, CString link);
  float CalcTWpPX();
  void ProcessClick(int field);
  void KontextMenuPrepare(int field);

 private:
  // Inner helpers, not handed out.
  WF_HIDDEN LRESULT Tx(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // The control's window object while there is one: the owned class control, or the object
  // of the plain control window, which goes with that window (its parent dialog may have
  // destroyed it); nullptr without a control.
  WF_HIDDEN CWnd* LiveControl() const;
  WF_HIDDEN void ClearSelection(WPARAM wParam = 1);
  WF_HIDDEN BOOL TxChangeLink(int field, const char* link);
  WF_HIDDEN BOOL TxInsertPicture(const char* path, long position);
  // The display mask: hidden kinds, and kinds with an intro label in front of their field.
  WF_HIDDEN bool KindHidden(int kind) const;
  WF_HIDDEN bool HasIntro(int kind) const;
  // Collapses the field when its kind is hidden, with its intro label for an intro kind;
  // true when it did. The display pass and a click's toggling both hide through it.
  WF_HIDDEN bool CollapseHidden(int kind, int field, const CString& link);
  WF_HIDDEN bool TextTallerThan(const RECT& rect);

 public:
  // --- data, in the order the other deliverable relies on ---
  CString m_LastTranslation;
  bool m_bTXObject = false;  // the control was made as a CTXTextControl object (id 1000)
  int m_IconSize = 0;
  UINT m_SenseField = 0;
  UINT m_PreferredField = 0;
  XMLHelpers* m_pXMLSource = nullptr;  // not owned
  COLORREF m_Colors[13];
  CString m_TTText;
  CPoint m_TTClickPoint;
  CWnd* m_pTX = nullptr;  // owned when m_bTXObject
  HWND m_hTX = nullptr;
  CString m_HTMLToShow;
  int m_FocussedField = -1;
  UINT m_LastField = 0;
  UINT m_EndOfLastField = 0;
  CWnd* m_pParent = nullptr;
  char m_WorkingDir[260] = {};
  UINT m_HiddenKinds = 0;
  UINT m_IntroKinds = 0;
  richtext::TX_LOADDESC m_LoadDesc;
  float m_TwipsPerPixel = 0;
};
