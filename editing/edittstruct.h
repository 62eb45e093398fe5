#pragma once
// The edit view of one translation: its target edit word, edit state, the field id of the
// rendered translation number, and the tid text that the translation merge fills. It owns
// its target edit word, never the CTStruct.

#include <cstdio>

#include "editing/editenums.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CTStruct;
class CEditWord;
class CEntryTextView;
class CWnd;

class WF_EXPORT CEditTStruct : public CObject {
 public:
  CEditTStruct(CTStruct* transfer, int editState);
  ~CEditTStruct() override;  // deletes the target edit word
  CEditTStruct(const CEditTStruct&) = delete;
  CEditTStruct& operator=(const CEditTStruct&) = delete;

  // --- Virtual operations after CObject's.
  virtual void Render(int senseIndex, int translationIndex, int sensePos, CEntryTextView* sink,
                      int flags, int sourceMask, int targetMask, int uiOffset);
  virtual CString ToXml(int senseIndex, int translationIndex, int sensePos, int flags,
                        int sourceMask, int targetMask, int uiOffset, int languagePair);

  CString& getTranslation(CString& out);
  void SetLemmaText(CString text);
  int GetRegion();
  void SetRegion(int region);
  // Every key the word holds, listed or not: what a store writes.
  int GetSubjectAreaCount();
  void GetSubjectArea(CString& out, int index);
  // The areas as every reader shows them: the keys the dictionaries list at this call (the
  // list is read afresh when another process changed it). A key whose area was removed
  // shows no area, so a translation with only such keys counts as one without areas.
  int GetShownSubjectAreaCount();
  // Whether the translation shows a subject area or has a region: what tells it apart from
  // the other translations of its sense.
  bool IsMarked();
  int GetPos();
  int EditField(CWnd* parent, int fieldId, int uiOffset, int extended);
  int GetFieldKind(int fieldId);
  int CopyField(CEditTStruct* other, int fieldId);
  void SyncComplements(int oldCodes[10]);
  void DeriveFromSource();
  void ExportTM(FILE* file);

  CString ExportTei(FILE* file);  // the tei-ms part (teiexport.cpp)

  CString m_TidText;
  CTStruct* m_pTransfer = nullptr;         // not owned
  CEditWord* m_pTargetEditWord = nullptr;  // owned; none for a language without edit words
  int m_EditState = kStateLoaded;
  int m_NumberFieldId = 0;
  CString m_ShownNumber;  // the number the last rendering gave the translation ("2.1")
};
