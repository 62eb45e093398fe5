#pragma once
// XMLHelpers with its protected operations reachable, and the entry fixtures as the
// Windows-1252 text the library receives.

#include <cstring>
#include <string>

#include "display/xmlhelpers.h"
#include "platform/win/codepage.h"

class OpenHelpers : public XMLHelpers {
 public:
  using XMLHelpers::FindOrAddStringToList;
  using XMLHelpers::GetEntryXSLName;
  using XMLHelpers::GetIsSource;
  // Points the library at another folder (Windows form, with the trailing backslash).
  void SetFolder(const std::string& folder) {
    std::strncpy(m_workingDir, folder.c_str(), sizeof m_workingDir - 1);
  }
  void AddIdiom(const char* source, const char* target, int quality) {
    m_idioms.AddTail(IdiomRecord{CString(source), CString(target), quality});
  }
};

// Fixture texts are written in UTF-8 here; the entry XML is Windows-1252.
inline CString Ansi(const std::string& utf8) { return CString(win::Utf8ToCp1252(utf8)); }

inline const std::string kNoun = R"(<dict><entry transdir="0-1"><sourcelemma>Bank</sourcelemma>
<sense sid="117">
<entryid>1</entryid>
<pos>Substantiv</pos>
<flex><gender>f</gender><plural>Bänke</plural></flex>
<trans tid="-2-"><entryid>1.1</entryid><targetlemma>bench</targetlemma><pos>noun</pos></trans>
<trans tid="-1-"><entryid>1.2</entryid><targetlemma>pew</targetlemma></trans>
</sense>
<sense sid="118">
<entryid>2</entryid>
<pos>Substantiv</pos>
<trans tid="-f0-"><entryid>2.1</entryid><targetlemma>bank</targetlemma></trans>
</sense>
</entry></dict>)";

inline const std::string kVerb = R"(<dict><entry transdir="0-1"><sourcelemma>abhängen</sourcelemma>
<sense sid="5">
<entryid>1</entryid>
<pos>Verb</pos>
<vsyntax><extended><slot>SUBJ: jemand</slot><slot>DOBJ: etwas für</slot></extended></vsyntax>
<trans tid="-7-">
<entryid>1.1</entryid>
<targetlemma>depend</targetlemma>
<vsyntax><extended><slot>SUBJ: someone</slot><slot>PREP(on): something</slot></extended></vsyntax>
</trans>
<trans tid="-8-"><entryid>1.2</entryid><targetlemma>unhook</targetlemma></trans>
</sense>
</entry></dict>)";
