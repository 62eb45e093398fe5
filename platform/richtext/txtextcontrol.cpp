/*
 * Wraps a rich-text control window in a class-library object and edits its fields and pictures
 * directly in the document. The member helpers forward their window handle to the free functions
 * of the same name, so controls with and without an object share one implementation. Those
 * functions look the document up on each call and return FALSE if there is none.
 */
#include "platform/richtext/txtextcontrol.h"

#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/tx32.h"

const char CTXTextControl::szNULL[] = "";

namespace {
// The document of this control, writable: the helpers below change fields and pictures
// that no message reaches.
richtext::Document* Doc(HWND hwnd) {
  return const_cast<richtext::Document*>(richtext::DocumentOf(hwnd));
}
}  // namespace

BOOL CTXTextControl::Create(CWnd* parent, UINT id, const RECT& rect, CWnd*,
                            const richtext::TxFontDesc* font) {
  // The refusal check comes first so that the control class is registered before CreateEx needs
  // it. It also runs for a null parent, and so uses up a pending test failure.
  if (richtext::Tx32CreationRefused(parent ? parent->m_hWnd : nullptr) || !parent) return FALSE;
  if (!CWnd::CreateEx(0, richtext::kControlClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect,
                      parent, id))
    return FALSE;
  // WM_CREATE stopped at this object; the first message the control itself hears sets it up.
  SendMessage(richtext::TX_INIT);
  // Applied after TX_INIT, because that message sets the control up.
  if (font) richtext::SetControlFont(m_hWnd, *font);
  return TRUE;
}

BOOL CTXTextControl::ChangeLink(int field, const char* link, int type) {
  // The qualification is needed: a plain ChangeLink would find this member instead of the free
  // function.
  return richtext::ChangeLink(m_hWnd, field, link, type);
}

BOOL CTXTextControl::InsertObjHelper(const char* path, long position, int scaleX, int scaleY,
                                     int flags) {
  return richtext::InsertObjHelper(m_hWnd, path, position, scaleX, scaleY, flags);
}

BOOL richtext::ChangeLink(HWND control, int field, const char* link, int type) {
  richtext::Document* doc = Doc(control);
  richtext::Field* f = doc ? doc->FindField(field) : nullptr;
  if (!f) return FALSE;
  f->link = link ? link : "";
  // Any type other than kTargetField is stored as kLinkField. A null link becomes an empty one.
  f->type = type == richtext::kTargetField ? richtext::kTargetField : richtext::kLinkField;
  return TRUE;
}

BOOL richtext::InsertObjHelper(HWND control, const char* path, long position, int scaleX,
                               int scaleY, int flags) {
  richtext::Document* doc = Doc(control);
  if (!doc || !path || !*path) return FALSE;
  // Any negative position means the end of the selection, not only -1.
  if (position < 0) position = doc->SelEnd();
  // The length itself is allowed and appends: with 5 characters, 5 is accepted and 6 refused. The
  // position therefore fits the int cast below.
  if (position > doc->Length()) return FALSE;
  doc->InsertPicture(static_cast<int>(position), path, scaleX, scaleY, flags);
  return TRUE;
}
