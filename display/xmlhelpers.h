#pragma once
// XMLHelpers: turns the entry XML of one dictionary entry into the entry HTML that the
// entry window shows, through the style sheets beside the library's own file. Wordforge
// allocates the object and reads the first member directly, so the member order is part
// of the interface.

#include "display/hvvokab.h"
#include "display/idiomrecord.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class WF_EXPORT XMLHelpers {
 public:
  XMLHelpers();
  ~XMLHelpers();
  XMLHelpers(const XMLHelpers&) = delete;
  XMLHelpers& operator=(const XMLHelpers&) = delete;

  void XMLEntry(CString xml);
  CString XMLEntry();
  void SetFontSize(int selector);
  void SetDisplayPairID(int id);
  int GetDisplayPairID();
  CString GetWorkingDir();

  // Transforms the entry XML with the entry style sheet into m_html. A non-empty xml
  // replaces the stored entry XML and also receives the result in html; an empty one
  // leaves html untouched. Returns 0.
  int XML2HTML(CString xml, CString& html);
  // The HTML of the valency frame of the translation or sense with that entry id.
  void getSlotframe(CString& html, CString& entryid);
  int getNrOfTranslations(const CString& sid);
  CString getPOS(const CString& sid);
  // Drops repeated translations within each sense; returns the number of senses.
  int collapseTranslations();
  // Inserts the idiom paragraphs in front of "\r\n</BODY>".
  int AddSomeHtml();
  // Inserts the compound block in front of "\r\n<BODY>"; returns analysis length + 5.
  int AddHtmlForGermanCompound(const CString& analysis, CString pos);
  void VokaExportAbholen(CList<hvVokab, const hvVokab&>& target);
  int FileExists(char* path);

  CString m_html;
  CList<IdiomRecord, const IdiomRecord&> m_idioms;
  CList<hvVokab, const hvVokab&> m_vokabs;

 protected:
  int GetFontSize();
  void SetWorkingDir();
  void GetEntryXSLName(CString& name);
  void Slotframe2HTML(CString& html, CString& xml);
  int GetIsSource(const CString& text);
  int FindOrAddStringToList(CStringList& list, CString text);

  CString m_xml;
  int m_fontSize = 4;
  int m_unused = 0;
  char m_workingDir[260] = {};
  int m_displayPairId = -1;
};
