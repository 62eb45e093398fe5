// The word's subject areas, region and semantic types in the source feature field and in
// the translation's subject-area field, and the look-ups that name them for the user.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/records/globals.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/notationtables.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

// A translation's subject-area list is kept within 100 characters, its keys apart by a separator.
constexpr int kKeyLimit = CWord::kTransferAreasLimit;
constexpr char kKeySeparator[] = " '|' ";
constexpr int kTokenLimit = 100;

// Stores text into a field of width bytes; -1 (field unchanged) when it does not fit.
int Store(char* dst, int width, const std::string& text) {
  if (static_cast<int>(text.size()) >= width) return -1;
  std::memcpy(dst, text.c_str(), text.size() + 1);
  return 0;
}

// The semantic types as WriteSemTypes appends them.
std::string SemTypesText(CWord& word) {
  std::string text;
  const int kind = word.GetSemTypeKind();
  for (int i = 0; i < word.m_SemTypes.GetSize(); ++i) {
    if (i > 0) text += '&';
    const char* code = SemTypeCodeFromLabel(*static_cast<CStringElement*>(word.m_SemTypes[i]),
                                            word.m_Language, kind, 0);
    if (code != nullptr) text += code;
  }
  return text;
}

}  // namespace

int CWord::WriteSubjectAreas(char* dst, int width) {
  std::string text = dst;
  const char* region = RegionKeyword(m_Region);
  if (m_SubjectAreas.GetSize() > 0) {
    if (!text.empty()) text += '&';
    text += "sa(";
    if (region != nullptr) text += std::string(region) + "&";
    // Every key the field holds is kept, room left for the closing bracket and for the
    // semantic types that follow: a sense's areas are the union of its translations' lists,
    // which together may well pass the 100 characters of one translation's list.
    const std::string semTypes = SemTypesText(*this);
    const std::size_t after = 1 + (semTypes.empty() ? 0 : 1 + semTypes.size());
    const std::size_t room = width > 0 ? static_cast<std::size_t>(width) - 1 : 0;
    for (int i = 0; i < m_SubjectAreas.GetSize(); ++i) {
      const char* key = static_cast<CWordSubjectArea*>(m_SubjectAreas[i])->m_Key;
      if (i == 0) {
        text += key;
      } else if (text.size() + 1 + std::strlen(key) + after <= room) {
        text += std::string("&") + key;
      }
    }
    text += ')';
  } else if (region != nullptr) {
    if (!text.empty()) text += '&';
    text += std::string("sa(") + region + ")";
  }
  return Store(dst, width, text);
}

int CWord::GetSemTypeKind() {
  const int pos = get_pos();
  return pos == 2 || (pos == 1 && IsProperName()) ? 2 : pos;
}

int CWord::WriteSemTypes(char* dst, int width) {
  if (m_SemTypes.GetSize() == 0) return 0;
  std::string text = dst;
  if (!text.empty()) text += '&';
  text += SemTypesText(*this);
  return Store(dst, width, text);
}

void CWord::ParseSourceFeatures(const char* text) {
  DeleteAllSemTypes();
  DeleteAllSubjectAreas();
  m_Region = 0;
  // The pieces between '&' are read in place: every sense loaded passes through here.
  std::string_view rest = text != nullptr ? text : "";
  bool inGroup = false;
  int beAuxiliaryMarks = 0;
  std::string piece;  // a piece that must be terminated for a look-up
  for (bool more = true; more;) {
    const std::size_t at = rest.find('&');
    std::string_view token = rest.substr(0, at);
    more = at != std::string_view::npos;
    if (more) rest.remove_prefix(at + 1);
    if (token == "se") ++beAuxiliaryMarks;

    if (token.starts_with("sa(")) {
      inGroup = true;
      token.remove_prefix(3);
    }
    if (inGroup) {
      // The group ends with the piece that ends with its bracket: a key may hold one itself
      // (an area named "x)y" is stored "sa(x)y)").
      if (token.ends_with(')')) {
        token.remove_suffix(1);
        inGroup = false;
      }
      piece.assign(token);
      AddSubjectArea(piece.c_str());
      continue;
    }
    if (token.size() >= 1 && token.front() == '\'' && token.back() == '\'')
      token = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
    piece.assign(token);
    std::string_view label = SemTypeLabelFromCode(piece.c_str(), m_Language, nullptr);
    if (token == "nomw") m_NoFrameOutput = 1;
    if (token == "hmu") m_UsageOption = 1;
    if (token == "postpre") label = token;
    if (!label.empty()) m_SemTypes.Add(new CStringElement(std::string(label).c_str()));
  }
  const SemTypeCombination* table = FindSemTypeCombination(m_Language);
  if (m_SemTypes.GetSize() > 1 && table != nullptr) {
    int mask = 0;
    for (int b = 0; b < 6; ++b)
      if (table->labels[b] != nullptr && m_SemTypes.FindFirstStringIndex(table->labels[b]) >= 0)
        mask |= 1 << (4 * b);
    for (const auto& row : table->rows) {
      if (row.code == nullptr || row.mask != mask) continue;
      for (int b = 0; b < 6; ++b)
        if (mask & (1 << (4 * b))) m_SemTypes.removeObject(table->labels[b]);
      m_SemTypes.Add(new CStringElement(SemTypeLabelFromCode(row.code, m_Language, nullptr)));
      break;
    }
  }
  for (int i = 0; i < beAuxiliaryMarks; ++i)
    if (get_pos() == 3) SetBeAuxiliary(1);
}

void CWord::AddSubjectArea(const char* token) {
  std::string t = token != nullptr ? token : "";
  if (t.find('>') != std::string::npos) return;
  t = lextext::Unquote(t);
  if (t.empty()) return;
  if (const int region = RegionFromKeyword(t.c_str()); region != 0) {
    m_Region = region;
  } else if (const int option = IsValidStringOrtOption(t.c_str()); option >= 0) {
    m_UsageOption = option;
  } else {
    m_SubjectAreas.Add(new CWordSubjectArea("", t.c_str()));
  }
}

int CWord::WriteTransferSubjectAreas(char* dst, int width) {
  std::string text;
  int leftOut = 0;
  const char* region = RegionKeyword(m_Region);
  if (region != nullptr) text = region;
  if (m_SubjectAreas.GetSize() > 0) {
    const std::size_t closing = region != nullptr ? 1 : 0;
    std::string keys;
    for (int i = 0; i < m_SubjectAreas.GetSize(); ++i) {
      const std::string key = static_cast<CWordSubjectArea*>(m_SubjectAreas[i])->m_Key;
      const std::string piece = (keys.empty() ? "" : kKeySeparator) + key;
      const std::size_t opening = region != nullptr ? 2 : 0;
      if (text.size() + opening + keys.size() + piece.size() + closing > kKeyLimit) {
        leftOut = 1;
        continue;
      }
      keys += piece;
    }
    if (!keys.empty()) text += region != nullptr ? "&(" + keys + ")" : keys;
  }
  if (Store(dst, width, text) != 0) return -1;
  return leftOut;
}

int CWord::TransferSubjectAreasLength() {
  const char* region = RegionKeyword(m_Region);
  std::size_t keys = 0;
  for (int i = 0; i < m_SubjectAreas.GetSize(); ++i)
    keys += (i == 0 ? 0 : std::strlen(kKeySeparator)) +
            std::strlen(static_cast<CWordSubjectArea*>(m_SubjectAreas[i])->m_Key);
  std::size_t length = region != nullptr ? std::strlen(region) : 0;
  if (keys > 0) length += region != nullptr ? keys + 3 : keys;  // "&(" and ")" round the keys
  return static_cast<int>(length);
}

int CWord::ParseTransferSubjectAreas(const char* text) {
  m_Region = 0;
  DeleteAllSubjectAreas();
  std::string t = text != nullptr ? text : "";
  if (t.empty()) return 0;
  if (t[0] != '(' && t.find('&') == std::string::npos && t.find(" '|' ") == std::string::npos) {
    if (static_cast<int>(t.size()) > kTokenLimit) return -1;
    AddSubjectArea(t.c_str());
    return 0;
  }
  if (t[0] != '(') t = "(" + t + ")";
  bool quoted = false;
  std::string token;
  auto flush = [&]() -> bool {
    if (static_cast<int>(token.size()) > kTokenLimit) return false;
    if (!token.empty()) AddSubjectArea(token.c_str());
    token.clear();
    return true;
  };
  for (std::size_t i = 1; i < t.size(); ++i) {
    const char c = t[i];
    bool end = false;
    if (c == ' ' || c == '(' || c == '^') continue;
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (c == '&' && !quoted)
      end = true;
    else if (c == '|' && quoted)
      end = true;
    else if (c == ')' && !token.empty())
      end = true;
    else if (c != ')')
      token += c;
    if (end && !flush()) return -1;
    if (static_cast<int>(token.size()) > kTokenLimit) return -1;
  }
  return flush() ? 0 : -1;
}

void CWord::RefreshSubjectAreaNames() {
  const COptionen* options = GetPOptionen();
  int language = options != nullptr ? options->GetGuiLang() : 0;
  if (language < 0 || language > 5) language = 0;
  const SGList* list = GetGlobalSGList(GetTransHandle());
  if (list == nullptr) return;
  for (int i = 0; i < m_SubjectAreas.GetSize();) {
    auto* area = static_cast<CWordSubjectArea*>(m_SubjectAreas[i]);
    int index = 0;
    if (FindInternSG(list, area->m_Key, &index) == 0 || index < 0 || index >= list->count) {
      // A key the list lacks (its area was removed) names no area: no output shows it, as
      // the translation dialog, which offers only listed areas, shows none and stores none on
      // its OK. The key stays the word's: a save that does not go through that dialog keeps
      // it, and an area made again under it is shown again.
      area->m_Name[0] = '\0';
      area->m_Listed = false;
      ++i;
      continue;
    }
    area->m_Listed = true;
    const SGRecord& record = list->records[index];
    const char* name =
        std::strlen(record.names[language]) < 2 ? record.names[0] : record.names[language];
    std::strncpy(area->m_Name, name, 63);
    area->m_Name[63] = '\0';
    ++i;
  }
}

int CWord::GetNextSemTypeLabel(int index, int mixed, CString& label) {
  if (index < -1 || index >= SemTypeTableSize) return -1;
  const int kind = GetSemTypeKind();
  for (int r = index + 1; r < SemTypeTableSize; ++r) {
    const SemTypeRecord& rec = SemTypeTable[r];
    if (rec.language != m_Language) continue;
    bool offered = false;
    if (mixed == 0) {
      offered = (kind == 1 && rec.nounFlag) || (kind == 2 && rec.properNounFlag);
    } else {
      offered = rec.nounFlag || (rec.properNounFlag && (std::strcmp(rec.code, "cityname") == 0 ||
                                                        std::strcmp(rec.code, "propplace") == 0));
    }
    if (offered) {
      label = rec.label;
      return r;
    }
  }
  return -1;
}
