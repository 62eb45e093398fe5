/*
 * Converts GUIDs to and from braced text and keeps a shared map from program names to class ids.
 * Registration, removal and look-up each fold the name and hold the map's mutex, so threads may
 * mix them freely. CLSIDFromString joins the two parts, choosing between them by the first
 * character.
 */
#include "platform/automation/guid.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Does no bounds check: the caller guarantees that at + digits stays within text. "1F" gives 1,
// then 1 * 16 + 15 = 31.
bool ParseHex(std::u16string_view text, size_t at, size_t digits, uint64_t& out) {
  out = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int v = HexValue(text[at + i]);
    if (v < 0) return false;
    out = (out << 4) | static_cast<uint64_t>(v);
  }
  return true;
}

// Only ASCII letters are folded; names that differ in the case of other letters remain separate
// keys.
std::u16string Fold(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

struct ClassTable {
  std::mutex lock;
  std::map<std::u16string, CLSID> byName;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

}  // namespace

std::u16string GUIDToString(const GUID& g) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  // Writes the highest digit first and keeps leading zeros: put(0x2A, 4) appends 002A.
  auto put = [&](uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) out += kHex[(v >> (4 * i)) & 0xF];
  };
  out += u'{';
  put(g.Data1, 8);
  out += u'-';
  put(g.Data2, 4);
  out += u'-';
  put(g.Data3, 4);
  out += u'-';
  put(g.Data4[0], 2);
  put(g.Data4[1], 2);
  out += u'-';
  for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
  out += u'}';
  return out;
}

std::optional<GUID> StringToGUID(std::u16string_view t) {
  // The size test comes first because it makes the fixed indexes valid: 32 digits, four dashes and
  // two braces make 38.
  if (t.size() != 38 || t[0] != u'{' || t[37] != u'}' || t[9] != u'-' || t[14] != u'-' ||
      t[19] != u'-' || t[24] != u'-')
    return std::nullopt;
  GUID g{};
  uint64_t v = 0;
  if (!ParseHex(t, 1, 8, v)) return std::nullopt;
  g.Data1 = static_cast<uint32_t>(v);
  if (!ParseHex(t, 10, 4, v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!ParseHex(t, 15, 4, v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  // The step from 22 to 25 skips the dash at 24.
  const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ParseHex(t, bytePos[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

GUID MakeGUID(std::u16string_view text) {
  auto g = StringToGUID(text);
  if (!g) throw std::invalid_argument("Malformed GUID text");
  return *g;
}

void RegisterProgID(std::u16string_view progId, const CLSID& clsid) {
  auto& t = Classes();
  std::lock_guard guard(t.lock);
  t.byName[Fold(progId)] = clsid;
}

void UnregisterProgID(std::u16string_view progId) {
  auto& t = Classes();
  std::lock_guard guard(t.lock);
  t.byName.erase(Fold(progId));
}

HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  auto& t = Classes();
  std::lock_guard guard(t.lock);
  const auto it = t.byName.find(Fold(progId));
  // On failure *clsid is left unchanged.
  if (it == t.byName.end()) return progId.empty() ? CO_E_CLASSSTRING : REGDB_E_CLASSNOTREG;
  *clsid = it->second;
  return S_OK;
}

HRESULT CLSIDFromString(std::u16string_view text, CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  // Text with an opening brace that fails to parse is an error and is not retried as a name.
  if (!text.empty() && text.front() == u'{') {
    auto g = StringToGUID(text);
    if (!g) return CO_E_CLASSSTRING;
    *clsid = *g;
    return S_OK;
  }
  return CLSIDFromProgID(text, clsid);
}
