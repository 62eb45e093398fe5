#pragma once
// Class and interface ids, their brace-enclosed text form, and the small class table that
// resolves programmatic names (ProgIDs) to class ids.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/types.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

// "{30153EB6-1AA3-40E6-8027-25570CEEB182}": 38 characters, upper-case hexadecimal.
std::u16string GUIDToString(const GUID& guid);
// Parses the form above (either case); nothing for any other text.
std::optional<GUID> StringToGUID(std::u16string_view text);
// A GUID from its text at compile-time-free call sites (tables); throws on a malformed text.
GUID MakeGUID(std::u16string_view text);

// The class table: ProgID -> class id. Names compare case-insensitively.
void RegisterProgID(std::u16string_view progId, const CLSID& clsid);
void UnregisterProgID(std::u16string_view progId);
// S_OK, or REGDB_E_CLASSNOTREG / CO_E_CLASSSTRING when the name is not registered.
HRESULT CLSIDFromProgID(std::u16string_view progId, CLSID* clsid);
// A brace-enclosed class id, else a registered ProgID.
HRESULT CLSIDFromString(std::u16string_view text, CLSID* clsid);
