#pragma once
// Names of the text identifiers of the application's user-interface texts.

#include <cstdint>
#include <span>

#include "platform/rtl/types.h"

struct TTextIdName {
  int32_t ID;
  const char* Name;
};

// The whole table, ascending by identifier (341 rows).
std::span<const TTextIdName> TextIdNames();
// The identifier's name, or "unknown".
AnsiString GetTextIdName(int32_t ID);

// The identifiers the text pool's message boxes use.
enum : int32_t {
  AppCancelButton = 295279,
  AppButtonContinue = 295280,
  AppButtonOK = 295311,
  AppButtonYes = 388520,
  AppButtonNo = 388521,
  AppMsgCaptionInformation = 388815,
  AppMsgCaptionError = 388816,
  AppMsgCaptionConfirmation = 388817,
  AppMsgCaptionWarning = 388818,
};
