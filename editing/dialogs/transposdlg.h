#pragma once
// CTransPosDlg: adds a sense to the entry (templates 431 / 10431): its part of speech,
// chosen with five radio buttons that show an example frame for the headword, its first
// translation, and for a proper name a generic term (edition 0 only). A part of speech the
// entry already has is offered again only where a second sense of it makes sense: with
// extended coding a noun, an adjective and a verb (a reflexive verb beside a plain one in
// any case), never a second proper name or adverb. With nothing left to offer the dialog
// says so (380) and cancels itself. The entry changes only on OK.

#include "platform/classlib/cdialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/cstring.h"

class CEditLemma;

class CTransPosDlg : public CDialog {
 public:
  static constexpr int kTemplate = 431;
  static constexpr int kTranslationEdit = 1449;
  static constexpr int kNoun = 1325;
  static constexpr int kVerb = 1326;
  static constexpr int kAdjective = 1327;
  static constexpr int kAdverb = 1331;
  static constexpr int kProperName = 1328;
  static constexpr int kGenericCombo = 1014;
  static constexpr int kGenericLabel = 1015;
  static constexpr int kMaxTranslation = 80;  // the edit's limit, as the text rule's

  CTransPosDlg(UINT templateNumber, CWnd* parent, CEditLemma* entry, CString text, int uiOffset,
               int extended, int reflexive);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnCommonPos();
  void OnProperName();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  void DisableTakenPartsOfSpeech();
  bool Preselect();
  void FillGenericTerms();
  int CheckedPos() const;
  CString GenericTerm();
  void AddReflexiveVerb(const CString& translation);
  CString Headword() const;

  int m_Edition;
  int m_SourceLanguage = 0;
  int m_TargetLanguage = 0;
  CEditLemma* m_pEntry;  // borrowed
  CString m_Text;
  int m_UiOffset;
  int m_TemplateNumber;
  int m_Extended;
  int m_Reflexive;
  CStatic m_GenericLabel;
  CComboBox m_GenericCombo;
};
