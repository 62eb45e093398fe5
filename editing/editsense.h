#pragma once
// The edit view of one sense: its source edit word, one translation view per transfer (at
// the same index as the transfer), the edit state, the current translation and the field
// id of the rendered sense number. Adding, copying, replacing and deleting translations,
// copying fields between entries, storing the sense and merging equal translations happen
// here. The view owns its source edit word and its translation views, never the CSense.

#include <cstdio>
#include <vector>

#include "editing/editenums.h"
#include "lexicon/records/collections.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CSense;
class CWord;
class CEditWord;
class CEditTStruct;
class CEntryTextView;
class CWnd;

class WF_EXPORT CEditSense : public CObject {
 public:
  CEditSense(CSense* sense, CString headword, int editState);
  ~CEditSense() override;  // deletes the source edit word and every translation view
  CEditSense(const CEditSense&) = delete;
  CEditSense& operator=(const CEditSense&) = delete;

  // --- Virtual operations after CObject's.
  virtual void Render(int senseIndex, CEntryTextView* sink, int flags, int sourceMask,
                      int targetMask, int uiOffset);
  virtual CString ToXml(int senseIndex, int flags, int sourceMask, int targetMask, int uiOffset,
                        int unused);

  // The edit word of a word's language and part of speech; none for a language without
  // edit words (anything but German, English and French). The caller owns the result.
  static CEditWord* CreateEditWord(CWord* word, CEditWord* sourceEditWord, int editState,
                                   int isTarget);

  int GetPos();
  CString GetDescription();
  CEditTStruct* AddTransfer(int targetLanguage, int pos, CString translation, CString description,
                            int unused, CString subjectAreas);
  CEditTStruct* AddTransferCopy(CEditTStruct* other);
  int ReplaceTransfer(CEditTStruct* old, CEditTStruct* other);
  int DeleteCurrentTransfer();
  int MarkCurrentMerged();
  CEditTStruct* GetCurrentTransfer() const { return m_pCurrentTransfer; }
  void SetCurrentTransfer(CEditTStruct* translation) { m_pCurrentTransfer = translation; }
  void GetCurrentTranslation(CString& out);
  CEditTStruct* GetTransfer(int index);
  int GetTransferCount();  // translations neither deleted nor new-and-deleted
  CEditTStruct* FindTransfer(CString text);
  int GetRegion();
  void SetRegion(int region);
  int EditField(CWnd* parent, int ignored, int fieldId, int uiOffset, int extended);
  int FindField(int fieldId, CEditTStruct*& translation);
  int CopyField(CEditSense* other, int fieldId);
  CString SetHeadword(CString text);
  void PrepareNewSense(CString& out);
  void OpenTransferDialog(CWnd* parent, int uiOffset);
  // Puts the translations (and their views) in the order the store writes them, subject
  // areas first, so that the numbers shown before a Save are those it stores.
  void SortTranslationsAsStored();
  int HasAmbiguousTranslations();
  // Engine result. later: see CSense::Store.
  int Store(char* headword, const std::vector<const CSense*>* later = nullptr);
  // Stores a translation added to the loaded sense, its others and its source word as
  // loaded, by writing only its own rows; stored false, nothing written, when the sense
  // takes its full store instead. Engine result.
  int StoreAddedTranslation(bool& stored);
  int MergeEqualTranslations();
  void ExportTM(FILE* file);

  CString ExportTei(FILE* file);  // the tei-ms part (teiexport.cpp)

  int m_Edition = 0;
  CSense* m_pSense = nullptr;              // not owned
  CEditWord* m_pSourceEditWord = nullptr;  // owned; none for a language without edit words
  CCollection m_Translations;              // CEditTStruct*, owned
  CEditTStruct* m_pCurrentTransfer = nullptr;
  int m_EditState = kStateLoaded;
  int m_NumberFieldId = 0;
  CString m_ShownNumber;  // the number the last rendering gave the sense ("2")
};
