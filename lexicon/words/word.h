#pragma once
// The word object: CWord holds everything grammatical about one word of an entry (forms,
// language, region, subject areas, semantic types, multiword segments, the complement
// frame and, for a target word, the syntax parts, condition describers and condition
// text). The part-of-speech classes derive from it and convert it to and from the
// dictionary engine's records through the virtual operations declared here.
//
// The word owns every element of its collections. Syntax parts point to slots of the same
// word (every operation that frees a slot unlinks the parts first); a target word's slots point
// into its source word (m_pOwner), which must outlive it.
//
// Writers that fill a record field return 0, or -1 when the text does not fit the field
// (the field is then left as it was); nothing is ever cut silently.

#include "lexicon/records/collections.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/carray.h"
#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

struct sourcepart;
struct transpart;
class CComplementSlot;
class CSyntaxPart;
class CConditionDescriber;
class CAdjective;
class CArticle;
class CPreposition;
class CPronoun;

// One subject area of a word: its key as the notation holds it and, once
// RefreshSubjectAreaNames ran, its name in the interface language, or m_Listed false when
// the dictionaries no longer list the key (its area was removed).
class CWordSubjectArea : public CObject {
 public:
  CWordSubjectArea() = default;
  CWordSubjectArea(const char* name, const char* key);

  char m_Name[64] = {};
  char m_Key[64] = {};
  bool m_Listed = true;
};

// One segment of a multiword lemma. Flags: 1 head segment, 2 and 4 target segments before
// and after the head of a closed-class word, 8 glued to the next text, 0x10 closed-class
// segment (set by the editing core's segmentation), 0x40 adjective marker, 0x200, 0x808
// and 0x1000 the position classes the segment reader sets.
class CMultiwordPart : public CObject {
 public:
  CMultiwordPart() = default;
  CMultiwordPart(const CString& text, int flags) : m_Text(text), m_Flags(flags) {}

  CString m_Text;
  CString m_Text2;
  int m_Flags = 0;
  int m_Value = 0;
  CString m_Text3;
};

// Exported with its type information: hosts hold the library's words and ask their
// dynamic types (and the undefined-behaviour checks of a sanitizer build ask them too).
class WF_EXPORT CWord : public CObject, public virtual CLexTools {
 public:
  CWord();
  ~CWord() override;
  CWord(const CWord&) = delete;
  CWord& operator=(const CWord&) = delete;

  // --- Conversions (the part-of-speech classes fill them in). The source-part writer
  // returns 0, or -1 when nothing could be written (the records are then untouched).
  virtual int FillSourceParts(CPtrArray& records, int dictionary);
  virtual void FillSource(const CPtrArray& records, int dictionary);
  virtual int FillTransferPart(transpart* record, long sourcePartNumber, const char* sourceFrame,
                               int dictionary, int sourceLanguage);
  virtual void FillTransfer(transpart* record, int dictionary);
  virtual int get_pos();
  virtual CString& GetPosTag(CString& out);
  // Factories of the language classes; NULL here.
  virtual CAdjective* CreateAdjective();
  virtual CArticle* CreateArticle();
  virtual CPreposition* CreatePreposition();
  virtual CPronoun* CreatePronoun();
  virtual CComplementSlot* CreateComplementSlot();
  virtual CSyntaxPart* CreateSyntaxPart();
  virtual CConditionDescriber* CreateConditionDescriber();
  virtual int GetSlotCode(int index);  // role code of slot index; 0 out of range
  virtual int FillFrame(sourcepart* record);
  virtual int FillFeatures(transpart* record);
  virtual CString& GetSyntaxPartsText(CString& out);

  // --- Copying.
  void CopyWord(CWord* other);

  // --- Counts and access; out of range gives NULL.
  int GetSlotCount() const { return m_Slots.GetSize(); }
  int GetSyntaxPartCount() const { return m_SyntaxParts.GetSize(); }
  int GetDescriberCount() const { return m_Describers.GetSize(); }
  // Exported: a host's entry writer reads the complement items of the words it writes.
  WF_EXPORT CComplementSlot* GetSlot(int i) const;
  CSyntaxPart* GetSyntaxPart(int i) const;
  CConditionDescriber* GetDescriber(int i) const;
  CComplementSlot* GetSyntaxPartSlot(int i) const;
  CComplementSlot* FindSlot(int role, int n) const;  // n counts from 1
  int FindSlotIndex(int role, int n) const;
  int FindSlotObject(CComplementSlot* slot) const;
  int GetSlotIndex(CComplementSlot* slot) const;
  int GetSlotMask();
  int GetSlotCodes(int codes[10]);
  CComplementSlot* FindParticleSlot(CString& particle) const;

  // --- Creating through the factories; NULL when the class has none.
  CComplementSlot* NewComplementSlot(const char* notation);
  CComplementSlot* NewSlot(int role, int flag, CString semType, CString type, CString preposition,
                           CString caseName);
  CComplementSlot* AddSlot(int role, int flag, CString semType, CString type, CString preposition,
                           CString caseName, int position);
  CComplementSlot* CloneSlot(CComplementSlot* slot);
  CComplementSlot* NewTargetSlot(CComplementSlot* sourceSlot, CConditionDescriber* describer,
                                 CSyntaxPart* part);
  CComplementSlot* NewEmptyTargetSlot(CComplementSlot* sourceSlot, CConditionDescriber* describer,
                                      CSyntaxPart* part);
  CSyntaxPart* NewSyntaxPart(const char* text);
  CSyntaxPart* CloneSyntaxPart(CSyntaxPart* part);
  CConditionDescriber* NewConditionDescriber(CComplementSlot* slot, const char* text);
  CConditionDescriber* CloneDescriber(CConditionDescriber* describer);

  // --- Removing and replacing.
  void DeleteSlot(int role, int n);
  void DeleteSlot(CComplementSlot* slot);
  void RemoveSlot(CComplementSlot* slot);
  void DeleteAllSlots();
  void DeleteSavedSlots();
  void DeleteAllSyntaxParts();
  void DeleteSavedSyntaxParts();
  void DeleteAllDescribers();
  void DeleteAllSubjectAreas();
  void DeleteAllMultiwordParts();
  void DeleteAllSemTypes();
  void CopySlots(CWord* other);
  // Save and Restore keep the objects themselves: Save sets the slots (syntax parts) aside
  // in m_SavedSlots (m_SavedSyntaxParts) and lets the word go on with copies; Restore drops
  // the copies and puts the saved objects back, so whatever pointed at them (a translation's
  // slots point at its source word's slots) is valid again. DeleteSaved* drops them.
  void SaveSlots();
  void RestoreSlots();
  void CopySyntaxParts(CWord* other);
  void SaveSyntaxParts();
  void RestoreSyntaxParts();
  // The same with a holder of the caller's: a dialog's trial of settings on top of a save.
  // The copies point at each other as the objects set aside do (slot to origin part, part
  // to slot, describer to slot); the other holder, when that collection was set aside
  // first, keeps the objects set aside partnered with each other. A holder that is taken
  // back is emptied; taking back runs in either order.
  void SetAsideSlots(CCollection& holder, const CCollection* partsHolder = nullptr);
  void TakeBackSlots(CCollection& holder);
  void SetAsideSyntaxParts(CCollection& holder, const CCollection* slotsHolder = nullptr);
  void TakeBackSyntaxParts(CCollection& holder);
  void CopyDescribers(CWord* other);

  // --- Other operations.
  void RefreshSubjectAreaNames();
  int CompareFrames(CWord* other);
  int GetNextSemTypeLabel(int index, int mixed, CString& label);

  // --- Lexicon notation (wordnotation.cpp and its neighbours).
  // Source features @301 (dst holds width bytes).
  int WriteSubjectAreas(char* dst, int width);
  int WriteSemTypes(char* dst, int width);
  void ParseSourceFeatures(const char* text);
  // Translation subject areas @206. 1 when a key was left out, 0 when all were written,
  // -1 when even the region does not fit.
  int WriteTransferSubjectAreas(char* dst, int width);
  // The characters the region and every key take in that field, the separators between the
  // keys included; the field holds kTransferAreasLimit.
  int TransferSubjectAreasLength();
  static constexpr int kTransferAreasLimit = 100;
  // 0, or -1 when a token of more than 100 characters was met (the tokens before it
  // are kept, the rest of the text is not read).
  int ParseTransferSubjectAreas(const char* text);
  void AddSubjectArea(const char* token);
  // Segments @65 (width bytes) with their count @956.
  int WriteSegmentList(char* dst, int width, const char* word, short* count);
  void ParseSegmentList(short count, const char* list, const char* word);
  int WriteAdjectiveMarkers(char* dst, int width);
  void ParseAdjectiveMarkers(const char* text);
  // Frame and translation structure.
  void ParseFrame(const char* text);
  void ParseSyntaxParts(const char* list, const char* features);
  void ParseConditions(const char* text);
  void BuildTargetSlots();
  int GetLinkedSyntaxPartIndex(int sourceSlotIndex) const;
  CComplementSlot* GetLinkedSlot(int sourceSlotIndex) const;
  int GetLinkedSlotIndex(int sourceSlotIndex) const;
  // 0, or -1 when the joined notations do not fit 500 bytes (nothing is changed then).
  int SetComplementFrame(char** notations, int count);

  // Kind of the word for the semantic-type tables: 2 for proper names, else get_pos.
  int GetSemTypeKind();
  // Proper-name flag of a noun (CNoun overrides); 0 here.
  virtual int IsProperName() { return 0; }
  // The verb's be-auxiliary flag (CVerb overrides); nothing here.
  virtual void SetBeAuxiliary(int) {}

  int m_ParticleSlotIndex = -1;
  CCollection m_Slots;
  CCollection m_SavedSlots;
  CCollection m_SyntaxParts;
  CCollection m_SavedSyntaxParts;
  CCollection m_Describers;
  CString m_Conditions;
  CWord* m_pOwner = nullptr;  // not owned
  CString m_BaseForm;
  CString m_Lemma;
  CString m_StoredLemma;
  int m_Language = 0;  // 0 German, 1 English, 2 Spanish, 3 Italian, 4 French, 5 Dutch
  CCollection m_SubjectAreas;
  CCollection m_Segments;
  CCollection m_SemTypes;  // CStringElement
  CString m_Description;
  int m_Region = 0;  // 0, 1 "be", 2 "ae", 4 "oest", 8 "schweiz", 16 "am"
  int m_UsageOption = 0;
  int m_HasConditions = 0;
  int m_TargetFlags = 0;
  int m_SlotMatch[10] = {};
  char m_PartReference[32] = {};
  int m_NoFrameOutput = 0;

 protected:
  // Sets m_PartReference from a source part: its @270 text, else its number.
  void SetPartReference(const sourcepart& record);
  CMultiwordPart* GetSegment(int i) const;
  int GetHeadSegmentIndex() const;  // first segment with flag 1, -1 when none

 private:
  // Every syntax part (current or saved) linked to slot links to replacement instead.
  void ForgetSlot(const CComplementSlot* slot, CComplementSlot* replacement);
};

// Frees every sourcepart record of the array (they are allocated with new) and empties it.
void FreeSourceParts(CPtrArray& records);
