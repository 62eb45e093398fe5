#pragma once
// The edit model of one dictionary entry: the headword with all its senses, loaded through
// the engine into a CLemma, one sense view per sense (editsense.h), a current sense, and
// the saving of changed senses back into the active dictionary. The entry dialog, the
// translation dialogs, the import, the merge and the renderers and exports all work on it.
//
// A sense counts as live when its state is neither deleted (4) nor new-and-deleted (5) and
// its part of speech is not 24. Nothing is written to a dictionary before SaveInDB or
// MoveAndSaveSenses, and neither opens a transaction: the caller wraps them in one.
//
// Ownership: the model owns its CLemma and its sense views; the views never own the senses.

#include <cstdio>
#include <string>
#include <vector>

#include "lexicon/records/collections.h"
#include "platform/classlib/cmap.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CLemma;
class CEditSense;
class CEditTStruct;
class CEntryTextView;
class CWnd;

class WF_EXPORT CEditLemma : public CObject {
 public:
  // Loads the headword from a dictionary (0-63) or set (64-67); *result gets the engine's
  // answer (0 found, 80 not found, 24 locked by another user). The model holds whatever was
  // loaded, whatever the result. With onlyPart, only the sense of that main source part is
  // loaded, with onlyTransfer only its translation of that number (CLemma::Load).
  CEditLemma(int languagePair, int loadMode, char* headword, int* result, int onlyPart = 0,
             int onlyTransfer = 0);
  // A new entry of the headword with no sense, nothing loaded: for senses made to be looked
  // at and never stored.
  CEditLemma(int languagePair, const char* headword);
  ~CEditLemma() override;  // deletes every sense view, then the CLemma
  CEditLemma(const CEditLemma&) = delete;
  CEditLemma& operator=(const CEditLemma&) = delete;

  // --- Virtual operations after CObject's.
  virtual void Render(CEntryTextView* sink, int flags, int sourceMask, int targetMask,
                      int uiOffset);
  virtual CString ToXml(int flags, int sourceMask, int targetMask, int uiOffset);

  // --- Fields and the current sense.
  int EditField(CWnd* parent, int ignored, int fieldId, int uiOffset, int extended);
  int FindField(int fieldId, CEditSense*& sense, CEditTStruct*& translation);
  CString& GetHeadwordDisplayText(CString& out);
  CString& createPosText(int pos, CString& out);
  CEditSense* GetCurrentSense() const { return m_pCurrentSense; }
  int GetCurrentPos();
  CEditTStruct* GetCurrentTransfer();
  int GetTranslationCount();
  int GetLanguagePair() const;

  // --- Questions about the senses.
  void getAllPos(int* out);  // part-of-speech codes of the live senses, ended by 0
  int CountPartsOfSpeech();
  int GetSenseCount();
  int GetSenseCountOfDict(int dictionary);
  CEditSense* FindSenseByPos(int pos);
  CEditSense* FindSense(int pos, CString description);
  int HasTranslation(int pos, CString text);
  CEditSense* FindVerbDef(int reflexive);
  int HasAmbiguousTranslations();
  int CheckSenses();

  // --- Changing the entry.
  CEditSense* AddSense(int dictionary, int sourceLanguage, int targetLanguage, int pos,
                       CString translation, CString sourceDescription,
                       CString translationDescription, int unused, CString subjectAreas,
                       CString broaderTerm);
  CEditTStruct* AddTransferToPos(int pos, int targetLanguage, int translationPos,
                                 CString translation);
  // Files a sense made by AddSense again by the order of the senses, now that its word has
  // its frames: it then follows the senses it sorts equal to, as a sense made after them.
  // Returns its new position, -1 when the view is not one of the entry's.
  int RefileSense(CEditSense* view);
  // The first live sense of that part of speech whose source word writes its lemma as
  // lemma does (a reflexive verb with its pronoun); none when no live sense does.
  CEditSense* FindSenseWithLemma(int pos, const CString& lemma);
  // 1 when some live sense of that part of speech whose source word writes its lemma as
  // lemma does has a translation with that lemma text.
  int HasTranslationOfLemma(int pos, const CString& lemma, CString text);
  // The lemma as the sense's source word writes it (with a reflexive pronoun), or as stored
  // for a word without edit word; empty for no view.
  static CString SourceLemmaOf(CEditSense* view);
  void CopyTransferToPos(int pos, CEditTStruct* other);
  int CopyTransferToSense(CEditSense* sense, CEditTStruct* old, CEditTStruct* other);
  int DeleteSense();
  void DeleteEntry(int dictionary);
  int DeleteTranslation();
  void MergeFrom(int dictionary, CEditLemma* other);
  CEditSense* MergeSense(int dictionary, CEditSense* other);
  int ReplaceSense(int dictionary, CEditSense* old, CEditSense* other);
  int CopyFieldFrom(CEditLemma* other, int fieldId);
  void SetHeadword(CString text);
  void NewSense(CWnd* parent, CString text, int uiOffset, int extended, int reflexive);
  void NewTranslation(CWnd* parent, int uiOffset);
  // Every subject area whose key the map knows gets the mapped name, once.
  void RenameSubjectAreas(CMapStringToString* map);
  // The keys of the subject areas the entry's words and translations carry, each once.
  std::vector<std::string> SubjectAreaKeys() const;

  // --- Storing; engine results (0 success).
  int SaveInDB(int acceptMissing);
  int MoveAndSaveSenses(int from, int to);
  // The entry as SaveInDB would store it, writing only the senses changed or added since
  // the load (a changed one in its place among the others); SaveInDB(0) itself whenever
  // the stored entry is not exactly what was loaded. A sense counts as changed by its view's
  // state and its translations' (editlemma_savechanges.cpp): a change made to a CSense
  // behind its view's back needs SaveInDB. wholeEntry, when given, tells which it took.
  int SaveChanges(bool* wholeEntry = nullptr);

  // --- Lists.
  int GetTranslationList(int pos, char* buffer, int size);
  int MergeEqualTranslations();

  // --- Exports of one entry (entryexport.cpp). ExportXML merges equal translations first,
  // so it changes the view: merged translations get state 6. In both dialects the file, when
  // given, receives exactly the text returned; ExportTM writes nothing without a stream.
  void ExportTM(FILE* stream);
  CString ExportXML(FILE* file, FILE* linkFile, CString linkTarget, int dialect,
                    unsigned sourceMask, unsigned targetMask, int value);
  CString XmlStartTag(CString name, int closing, CString attribute, CString value);

  CLemma* m_pLemma = nullptr;  // owned
  CCollection m_Senses;        // CEditSense*, owned
  CEditSense* m_pCurrentSense = nullptr;
  int m_HeadwordFieldId = 0;
  // The headword of another entry of the active dictionary that the user agreed, in the
  // headword dialog, to overwrite with this one (empty when none): the entry dialog's save
  // deletes that entry's senses there while it is still this entry's headword.
  CString m_OverwrittenHeadword;
  // The headword the entry was found under when loaded (empty when none was found): a rename
  // back to it overwrites nothing.
  CString m_LoadedHeadword;

 private:
  // Whether storing only the changed senses leaves what a full save would; the keys whose
  // parts it must then put in the entry's order go into disordered.
  bool OnlyChangesToStore(std::vector<std::string>& disordered);
};
