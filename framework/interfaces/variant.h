#pragma once
// Variant: the self-describing value the data interfaces pass to change callbacks and use
// to read and write node properties by name. Unassigned (std::monostate) means "no value".

#include <cstdint>
#include <variant>

#include "platform/rtl/types.h"

using Variant =
    std::variant<std::monostate, bool, int32_t, int64_t, double, AnsiString, WideString>;

inline bool VarIsEmpty(const Variant& V) { return std::holds_alternative<std::monostate>(V); }

// Conversions as the run time makes them: numbers from text are parsed (EConvertError when
// the text is not a number), Booleans are -1/0 as numbers and "True"/"False" as text.
double VarToFloat(const Variant& V);
AnsiString VarToStr(const Variant& V);
WideString VarToWideStr(const Variant& V);
