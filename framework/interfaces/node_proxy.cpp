/*
 * Moves node properties between typed members and variants, driven by the rows of
 * NodeProperties(): a row's type picks the conversion and its member pointer says where the value
 * lives. Reading runs from GetPropertyValue through Ordinal or Field to a number, name or text;
 * writing runs from SetPropertyValue through name lookup, range check or parsing to SetOrdinal or
 * Field. Assign chains the two, so the text forms produced by one side have to be readable by the
 * other. Separately, a registry maps class names to creators, and NodeModelStartup has to run
 * before CreateRegisteredNode can find TNodeProxy3.
 */
#include "framework/interfaces/node_proxy.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"

namespace {

// Indexed by the TLumoNodeType value, so the order must match the enumeration: lntCourse is 2 and
// entry 2 is "Course". The size also sets the upper bound in RangeOf.
constexpr std::array<const char*, 12> kNodeTypeNames = {
    "None",     "Root", "Course",     "Folder", "Dialog",  "UnitText",
    "Exercise", "Word", "WordFolder", "Query",  "Trainer", "Conversation"};
// Indexed by bit number, in the order of TNodeProxy3State. A state added there needs its name at
// the same position here.
constexpr std::array<const char*, 15> kStateNames = {"npsReadOnly",
                                                     "npsSentenceExercise",
                                                     "npsShowSolved",
                                                     "npsTestable",
                                                     "npsQuickCheckContainer",
                                                     "npsDone",
                                                     "npsNameStored",
                                                     "npsBookmarkVisible",
                                                     "npsBookmarkCollapsed",
                                                     "npsBookmarkOutline",
                                                     "npsExpanded",
                                                     "npsTop",
                                                     "npsContentResultAvailable",
                                                     "npsPronunciationResultAvailable",
                                                     "npsGrayed"};
// The index is the ordinal: 0 for False, 1 for True.
constexpr std::array<const char*, 2> kBooleanNames = {"False", "True"};

[[noreturn]] void RangeError() { throw ERangeError("Range check error"); }
[[noreturn]] void InvalidElement(const AnsiString& Text) {
  throw EConvertError("Invalid property element: " + Text);
}

// The range of an ordinal type.
struct Range {
  int64_t Min, Max;
};
// Every bound fits in 32 bits, so RangeChecked can compare it as a double without rounding. Types
// that have no case here get the range 0 to 0.
Range RangeOf(TNodePropType Type) {
  switch (Type) {
    case ptInt8:
      return {-128, 127};
    case ptInt32:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case ptUInt32:
      return {0, 0xFFFFFFFFll};
    case ptBoolean:
      return {0, 1};
    case ptNodeType:
      return {0, static_cast<int64_t>(kNodeTypeNames.size()) - 1};
    default:
      return {0, 0};
  }
}

// The value as a float, truncated, within the type's range.
int64_t RangeChecked(const Variant& Value, TNodePropType Type) {
  // Truncation comes before the check, so 127.9 becomes 127 and fits ptInt8, while 128 raises.
  const double number = std::trunc(VarToFloat(Value));
  const Range range = RangeOf(Type);
  // Written as a negated "inside" test so that NaN, which fails both comparisons, raises too. It
  // must precede the cast, because converting a double that does not fit in int64_t is undefined.
  if (!(number >= static_cast<double>(range.Min) && number <= static_cast<double>(range.Max)))
    RangeError();
  return static_cast<int64_t>(number);
}

// std::get throws std::bad_variant_access unless T is exactly the member type held by the row, so
// a row's Type and Member must agree.
template <class T>
T& Field(TNodeProxy3& Node, const TNodeProperty& Property) {
  return Node.*std::get<T TNodeProxy3::*>(Property.Member);
}
template <class T>
const T& Field(const TNodeProxy3& Node, const TNodeProperty& Property) {
  return Node.*std::get<T TNodeProxy3::*>(Property.Member);
}

// The ordinal value of an integer, enumeration or set property.
int64_t Ordinal(const TNodeProxy3& Node, const TNodeProperty& Property) {
  // Widening to 64 bits keeps large unsigned values positive: 4294967295 stays itself instead of
  // turning into -1. Types without an ordinal form give 0.
  switch (Property.Type) {
    case ptSet:
      return Field<uint16_t>(Node, Property);
    case ptNodeType:
      return Field<TLumoNodeType>(Node, Property);
    case ptInt8:
      return Field<int8_t>(Node, Property);
    case ptInt32:
      return Field<int32_t>(Node, Property);
    case ptUInt32:
      return Field<uint32_t>(Node, Property);
    case ptBoolean:
      return Field<bool>(Node, Property) ? 1 : 0;
    default:
      return 0;
  }
}

// The casts narrow without a check, so callers pass a value already in range: from RangeChecked,
// from a FindName index, or as a 16-bit set.
void SetOrdinal(TNodeProxy3& Node, const TNodeProperty& Property, int64_t Value) {
  switch (Property.Type) {
    case ptSet:
      Field<uint16_t>(Node, Property) = static_cast<uint16_t>(Value);
      break;
    case ptNodeType:
      Field<TLumoNodeType>(Node, Property) = static_cast<TLumoNodeType>(Value);
      break;
    case ptInt8:
      Field<int8_t>(Node, Property) = static_cast<int8_t>(Value);
      break;
    case ptInt32:
      Field<int32_t>(Node, Property) = static_cast<int32_t>(Value);
      break;
    case ptUInt32:
      Field<uint32_t>(Node, Property) = static_cast<uint32_t>(Value);
      break;
    case ptBoolean:
      Field<bool>(Node, Property) = Value != 0;
      break;
    default:
      break;
  }
}

// The position found is used directly as the ordinal or bit number; -1 means no name matched,
// ignoring case.
template <size_t N>
int FindName(const std::array<const char*, N>& Names, const AnsiString& Name) {
  for (size_t i = 0; i < N; ++i) {
    if (AnsiSameText(Names[i], Name)) return static_cast<int>(i);
  }
  return -1;
}

// Names appear in ascending bit order: 0x0021 has bits 0 and 5 and gives "[npsReadOnly,npsDone]".
// The empty set gives "[]".
AnsiString SetToText(uint16_t Value) {
  AnsiString text = "[";
  for (size_t bit = 0; bit < kStateNames.size(); ++bit) {
    if ((Value & (1u << bit)) == 0) continue;
    // A length above 1 means a name already follows the opening bracket.
    if (text.size() > 1) text += ",";
    text += kStateNames[bit];
  }
  return text + "]";
}

// Reverses SetToText: "[npsReadOnly, npsDone]" gives 1 | 32 = 33. Either bracket may be absent,
// blanks around names are ignored, and a repeated name sets the same bit again.
uint16_t TextToSet(const AnsiString& Text) {
  AnsiString inner = Trim(Text);
  if (!inner.empty() && inner.front() == '[') inner.erase(0, 1);
  if (!inner.empty() && inner.back() == ']') inner.pop_back();
  uint16_t value = 0;
  size_t start = 0;
  // The test is <= so that an empty text, or an empty rest after the last comma, still gets one
  // pass; substr at exactly size() is valid and yields an empty text.
  while (start <= inner.size()) {
    const size_t comma = inner.find(',', start);
    const AnsiString name =
        Trim(inner.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start));
    if (!name.empty()) {
      const int bit = FindName(kStateNames, name);
      if (bit < 0) InvalidElement(name);
      value |= static_cast<uint16_t>(1u << bit);
    } else if (comma != AnsiString::npos) {
      // An empty element is an error only when a comma follows it: ",npsTop" raises, while "[]"
      // and "npsTop," pass.
      InvalidElement(name);
    }
    if (comma == AnsiString::npos) break;
    start = comma + 1;
  }
  return value;
}

// --- dates ---

[[noreturn]] void InvalidDate(const AnsiString& Text) {
  throw EConvertError("'" + Text + "' is not a valid date and time");
}

int CurrentYear() {
  return static_cast<int>(DecodeDayNumber(static_cast<int64_t>(CurrentDate())).Year);
}

// Two-digit years fall within 50 years either side of this year.
int WindowYear(int Year, size_t Digits) {
  // Decided by the digits written, not by the value, so "0008" means year 8 while "08" goes
  // through the window.
  if (Digits > 2) return Year;
  const int current = CurrentYear();
  // The window runs from current - 50 to current + 49, exactly 100 years, so each two-digit year
  // has one match. With 2024 as the current year, 30 gives 2030, while 80 gives 2080, which
  // exceeds 2073 and becomes 1980.
  int year = current / 100 * 100 + Year;
  if (year > current + 49) year -= 100;
  if (year < current - 50) year += 100;
  return year;
}

// A run of digits; false when there is none.
bool ReadNumber(const AnsiString& Text, size_t& At, int& Value, size_t& Digits) {
  Digits = 0;
  Value = 0;
  while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') {
    // Nine digits reach at most 999999999, so Value cannot overflow an int. A tenth digit makes
    // the whole read fail.
    if (Digits >= 9) return false;
    Value = Value * 10 + (Text[At++] - '0');
    ++Digits;
  }
  return Digits > 0;
}

enum class DateOrder { DayMonthYear, MonthDayYear };

// Reads three numbers joined by DateSeparator, then an optional time, and must consume the whole
// text. "24.12.2008 18:30" gives the day number plus 66600 / 86400, about 0.7708. Errors quote
// Text as it was passed, not the trimmed copy.
TDateTime ParseWith(const AnsiString& Text, char DateSeparator, DateOrder Order, bool TwelveHour) {
  const AnsiString text = Trim(Text);
  size_t at = 0;
  int numbers[3] = {};
  size_t digits[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumber(text, at, numbers[i], digits[i])) InvalidDate(Text);
    if (i < 2) {
      if (at >= text.size() || text[at] != DateSeparator) InvalidDate(Text);
      ++at;
    }
  }
  const int day = Order == DateOrder::DayMonthYear ? numbers[0] : numbers[1];
  const int month = Order == DateOrder::DayMonthYear ? numbers[1] : numbers[0];
  const int year = WindowYear(numbers[2], digits[2]);
  TDateTime value = 0;
  // EncodeDate decides whether the day exists in that month; its error is replaced by one that
  // quotes the full text.
  try {
    value = EncodeDate(year, month, day);
  } catch (const EConvertError&) {
    InvalidDate(Text);
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return value;

  // Minutes and seconds stay 0 when absent, so an hour alone is enough: "24.12.2008 18" means
  // 18:00.
  int hour = 0, minute = 0, second = 0;
  size_t n = 0;
  if (!ReadNumber(text, at, hour, n)) InvalidDate(Text);
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (!ReadNumber(text, at, minute, n)) InvalidDate(Text);
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (!ReadNumber(text, at, second, n)) InvalidDate(Text);
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  // Everything left over counts as the marker, so trailing characters other than a permitted am or
  // pm raise.
  const AnsiString marker = AnsiLowerCase(text.substr(at));
  if (!marker.empty()) {
    // The hour is checked on the 12-hour scale before it is converted; afterwards a written 0 or
    // 13 could no longer be told apart from a valid hour.
    if (!TwelveHour || (marker != "am" && marker != "pm") || hour < 1 || hour > 12)
      InvalidDate(Text);
    // 12 am becomes 0, 12 pm stays 12, and 6 pm becomes 18.
    if (marker == "am" && hour == 12) hour = 0;
    if (marker == "pm" && hour != 12) hour += 12;
  }
  if (hour > 23 || minute > 59 || second > 59) InvalidDate(Text);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // In a TDateTime before day 0 the fraction still counts forward as a magnitude, so 06:00 on day
  // -2 is -2.25, not -1.75.
  return value >= 0 ? value + time : value - time;
}

// The registry of node classes creatable by name.
std::map<AnsiString, std::unique_ptr<TPersistent> (*)()>& Registry() {
  // Created on first call, so it is usable no matter in which order static objects are
  // initialised.
  static std::map<AnsiString, std::unique_ptr<TPersistent> (*)()> registry;
  return registry;
}

}  // namespace

TNodeProxy3::~TNodeProxy3() {
  // Owned is declared ahead of the property members and would otherwise be destroyed after them.
  // Resetting it here frees the object while those members are alive and the node type is still
  // set.
  Owned.reset();
  LumoNodeType = lntNone;
}

bool TNodeProxy3::IsNameStored() const {
  return (States & StateBit(npsNameStored)) != 0 || FullStore;
}
// FullStore does not override this rule, unlike the rules for the name and the exam duration.
bool TNodeProxy3::IsBookmarkTextStored() const {
  return (States & StateBit(npsBookmarkVisible)) != 0;
}
bool TNodeProxy3::IsContentAvailableCountStored() const {
  return LumoNodeType == lntCourse || LumoNodeType == lntExercise || LumoNodeType == lntWord;
}
bool TNodeProxy3::IsContentResultCountStored() const {
  return LumoNodeType == lntCourse || LumoNodeType == lntExercise;
}
// Words count here but word folders do not; in IsElapsedStored it is the other way round.
bool TNodeProxy3::IsDateStored() const {
  return LumoNodeType == lntCourse || LumoNodeType == lntDialog || LumoNodeType == lntExercise ||
         LumoNodeType == lntWord;
}
bool TNodeProxy3::IsElapsedStored() const {
  return LumoNodeType == lntCourse || LumoNodeType == lntDialog || LumoNodeType == lntExercise ||
         LumoNodeType == lntWordFolder;
}
bool TNodeProxy3::IsExamDurationStored() const {
  return (LumoNodeType == lntFolder && Test) || FullStore;
}

bool TNodeProxy3::IsStored(const TNodeProperty& Property) const {
  switch (Property.Stored) {
    case srDefault:
      switch (Property.Type) {
        case ptSet:
        case ptNodeType:
        case ptInt8:
        case ptInt32:
        case ptUInt32:
        case ptBoolean:
          // Only ordinal types can be compared with the row's integer default; the other types
          // under srDefault are always stored.
          return Ordinal(*this, Property) != Property.Default;
        default:
          return true;
      }
    case srAlways:
      return true;
    case srNever:
      return false;
    case srFullStore:
      return FullStore;
    case srIsNameStored:
      return IsNameStored();
    case srIsBookmarkTextStored:
      return IsBookmarkTextStored();
    case srIsContentAvailableCountStored:
      return IsContentAvailableCountStored();
    case srIsContentResultCountStored:
      return IsContentResultCountStored();
    case srIsDateStored:
      return IsDateStored();
    case srIsElapsedStored:
      return IsElapsedStored();
    case srIsExamDurationStored:
      return IsExamDurationStored();
  }
  return true;
}

// The result points into the property table, so the caller must not delete it.
const TNodeProperty* FindNodeProperty(const AnsiString& Name) {
  for (const TNodeProperty& property : NodeProperties()) {
    if (AnsiSameText(property.Name, Name)) return &property;
  }
  return nullptr;
}

Variant GetPropertyValue(const TNodeProxy3& Instance, const TNodeProperty* Property) {
  if (Property == nullptr) throw EConvertError("PropInfo must not be nil!");
  const TNodeProperty& p = *Property;
  switch (p.Type) {
    case ptInt8:
    case ptInt32:
    case ptUInt32: {
      const int64_t value = Ordinal(Instance, p);
      // Without a default, 0 counts as unassigned for integers. Booleans, node types and sets have
      // no such fallback: without a default, a false value is reported as "False" and an empty set
      // as "[]".
      if (p.HasDefault() ? value == p.Default : value == 0) return {};
      // As a 32-bit integer, 4294967295 would come out as -1, which RangeChecked refuses when the
      // value is written back.
      if (p.Type == ptUInt32) return value;
      return static_cast<int32_t>(value);
    }
    case ptBoolean:
    case ptNodeType: {
      const int64_t value = Ordinal(Instance, p);
      if (p.HasDefault() && value == p.Default) return {};
      // A node type set directly on the member may lie outside the names.
      const Range range = RangeOf(p.Type);
      // Must come before the name lookup, since the value is used as an array index.
      if (value < range.Min || value > range.Max) RangeError();
      return AnsiString(p.Type == ptBoolean ? kBooleanNames[value] : kNodeTypeNames[value]);
    }
    case ptDateTime: {
      const TDateTime value = Field<TDateTime>(Instance, p);
      if (value == 0) return {};
      return NodeDateTimeToText(value);
    }
    case ptText:
    case ptIntegerPercentage: {
      const AnsiString& value = Field<AnsiString>(Instance, p);
      if (value.empty()) return {};
      return value;
    }
    case ptSet: {
      const int64_t value = Ordinal(Instance, p);
      if (p.HasDefault() && value == p.Default) return {};
      return SetToText(static_cast<uint16_t>(value));
    }
    case ptWideText: {
      const WideString& value = Field<WideString>(Instance, p);
      if (value.empty()) return {};
      return value;
    }
  }
  return {};
}

// In each case the conversion finishes before the member is written, so an exception from parsing
// or range checking leaves the old value in place.
bool TNodeProxy3::SetPropertyValue(const AnsiString& Name, const Variant& Value) {
  const AnsiString name = AnsiSameText(Name, "CorrectionCount") ? "ContentCorrectionCount" : Name;
  const TNodeProperty* found = FindNodeProperty(name);
  if (found == nullptr) return false;
  const TNodeProperty& p = *found;
  const auto* text = std::get_if<AnsiString>(&Value);
  switch (p.Type) {
    case ptInt8:
    case ptInt32:
    case ptUInt32:
      SetOrdinal(*this, p, RangeChecked(Value, p.Type));
      break;
    case ptBoolean:
    case ptNodeType:
      // Text is matched by name only: the text "1" raises for a Boolean, while the number 1 goes
      // through RangeChecked and is accepted.
      if (text != nullptr) {
        const int index =
            p.Type == ptBoolean ? FindName(kBooleanNames, *text) : FindName(kNodeTypeNames, *text);
        if (index < 0) InvalidElement(*text);
        SetOrdinal(*this, p, index);
      } else if (const auto* flag = std::get_if<bool>(&Value)) {
        SetOrdinal(*this, p, *flag ? 1 : 0);
      } else {
        SetOrdinal(*this, p, RangeChecked(Value, p.Type));
      }
      break;
    case ptDateTime:
      // Text is parsed as a date; any other value is taken as the day number itself.
      Field<TDateTime>(*this, p) = text != nullptr ? ParseNodeDateTime(*text) : VarToFloat(Value);
      break;
    case ptText:
      Field<AnsiString>(*this, p) = VarToStr(Value);
      break;
    case ptIntegerPercentage: {
      const AnsiString value = VarToStr(Value);
      if (text != nullptr && !IsIntegerOrPercentage(value))
        throw EConvertError("Invalid integer or percentage value (" + value + ")!");
      // Kept as text, so "50" and "50%" remain distinct.
      Field<AnsiString>(*this, p) = value;
      break;
    }
    case ptSet:
      // A 32-bit integer is taken as the bit mask itself; other values are read as a list of state
      // names.
      if (const auto* ordinal = std::get_if<int32_t>(&Value)) {
        SetOrdinal(*this, p, static_cast<uint16_t>(*ordinal));
      } else {
        SetOrdinal(*this, p, TextToSet(VarToStr(Value)));
      }
      break;
    case ptWideText:
      Field<WideString>(*this, p) = VarToWideStr(Value);
      break;
  }
  return true;
}

// Goes through variants instead of copying members. An unassigned source value is skipped, so the
// target keeps what it had: if the source's value is at its default and the target holds 3, the 3
// stays. The object in Owned is not copied. A null or foreign Source is left to the base class.
void TNodeProxy3::Assign(TPersistent* Source) {
  const auto* source = dynamic_cast<const TNodeProxy3*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  for (const TNodeProperty& property : NodeProperties()) {
    const Variant value = GetPropertyValue(*source, &property);
    if (!VarIsEmpty(value)) SetPropertyValue(property.Name, value);
  }
}

TDateTime ParseNodeDateTime(const AnsiString& Text) {
  if (Text.empty()) return 0;
  // The slash is tested first: "12/24/2008 6:30 pm" is read month first as 18:30. Dotted dates use
  // the 24-hour clock, so a marker after them raises.
  if (Text.find('/') == AnsiString::npos)
    return ParseWith(Text, '.', DateOrder::DayMonthYear, false);
  if (Text.find("am") != AnsiString::npos || Text.find("pm") != AnsiString::npos)
    return ParseWith(Text, '/', DateOrder::MonthDayYear, true);
  return ParseWith(Text, '/', DateOrder::DayMonthYear, false);
}

AnsiString NodeDateTimeToText(TDateTime Value) { return DateTimeToText(Value, kNodeDates); }

bool IsIntegerOrPercentage(const AnsiString& Text) {
  int64_t value = 0;
  if (Text.find('%') != AnsiString::npos) {
    // Only the last character is dropped, so a "%" elsewhere stays in and the conversion fails:
    // "50%" leaves "50", but "5%0" leaves "5%". A lone "%" leaves nothing to convert and gives
    // false.
    const AnsiString number = Text.substr(0, Text.size() - 1);
    return TryStrToInt64(number, value) && value >= 0 &&
           value <= std::numeric_limits<int32_t>::max();
  }
  return TryStrToInt64(Text, value) && value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

void NodeModelStartup() {
  // Assigning through the key makes a repeated call replace the entry instead of adding a second
  // one.
  Registry()["TNodeProxy3"] = [] { return std::unique_ptr<TPersistent>(new TNodeProxy3()); };
}

void NodeModelShutdown() { Registry().erase("TNodeProxy3"); }

// Walks the entries because names match ignoring case, which a lookup by map key would not do. The
// caller owns the new object.
std::unique_ptr<TPersistent> CreateRegisteredNode(const AnsiString& ClassName) {
  for (const auto& [name, create] : Registry()) {
    if (AnsiSameText(name, ClassName)) return create();
  }
  return nullptr;
}
