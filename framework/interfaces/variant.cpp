/*
 * Turns a Variant into a double, narrow text or wide text. VarToFloat and VarToStr each visit the
 * value with one overload per alternative, and an unassigned value gives 0 or empty text. Text
 * becomes a number only in TextToFloat, which accepts the trimmed text as a whole or raises
 * EConvertError.
 */
#include "framework/interfaces/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

double TextToFloat(const AnsiString& Text) {
  const AnsiString trimmed = Trim(Text);
  // Blank text has to be refused here: strtod would consume nothing, the end check below would
  // still match a length of 0, and the result would be 0.
  if (trimmed.empty())
    throw EConvertError("Could not convert variant of type (String) into type (Double)");
  // Decimal numbers only: no hexadecimal, infinity or NaN spellings.
  if (trimmed.find_first_not_of("0123456789+-.eE") != AnsiString::npos)
    throw EConvertError("Could not convert variant of type (String) into type (Double)");
  const char* begin = trimmed.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const double value = std::strtod(begin, &end);
  // The whole text must be consumed: "1-2" passes the character filter, but strtod stops after the
  // 1.
  if (end != begin + trimmed.size() || errno == ERANGE || std::isnan(value))
    throw EConvertError("Could not convert variant of type (String) into type (Double)");
  return value;
}

AnsiString FloatToText(double Value) {
  char buffer[64];
  // Fifteen significant digits print 0.1 as "0.1", but one third becomes 0.333333333333333, so
  // parsing the text need not give the same double back.
  std::snprintf(buffer, sizeof buffer, "%.15g", Value);
  return buffer;
}

}  // namespace

double VarToFloat(const Variant& V) {
  struct Visitor {
    double operator()(std::monostate) const { return 0; }
    double operator()(bool b) const { return b ? -1 : 0; }
    double operator()(int32_t i) const { return i; }
    double operator()(int64_t i) const { return static_cast<double>(i); }
    double operator()(double d) const { return d; }
    double operator()(const AnsiString& s) const { return TextToFloat(s); }
    double operator()(const WideString& s) const { return TextToFloat(WideToAnsi(s)); }
  };
  return std::visit(Visitor{}, V);
}

AnsiString VarToStr(const Variant& V) {
  struct Visitor {
    AnsiString operator()(std::monostate) const { return {}; }
    AnsiString operator()(bool b) const { return b ? "True" : "False"; }
    AnsiString operator()(int32_t i) const { return IntToStr(i); }
    AnsiString operator()(int64_t i) const { return IntToStr(i); }
    AnsiString operator()(double d) const { return FloatToText(d); }
    AnsiString operator()(const AnsiString& s) const { return s; }
    AnsiString operator()(const WideString& s) const { return WideToAnsi(s); }
  };
  return std::visit(Visitor{}, V);
}

WideString VarToWideStr(const Variant& V) {
  // Wide text is returned directly, as the detour through VarToStr could lose characters that have
  // no ANSI form.
  if (const auto* wide = std::get_if<WideString>(&V)) return *wide;
  return AnsiToWide(VarToStr(V));
}
