#pragma once
// The field classes whose value lies in the record itself. What each accessor does:
//
//   TStringField   length-prefixed Windows-1252 (or smart UTF-8) text of at most Size - 1
//                  bytes and at most 255 (one length byte); a longer text is refused with
//                  "TStringField.SetAs...: string truncated for field "%s"!" and the
//                  record keeps its old value. A stored length byte above Size - 1 reads
//                  as Size - 1 bytes (key_order.h, StoredText).
//   TIntegerField  signed 32-bit; TSmallIntField signed 16-bit; TWordField unsigned 16-bit
//                  (stores keep the low 16 bits).
//   TFloatField    IEEE double; GetAsInteger rounds halves to even.
//   TBooleanField  one byte, 0 false; stores 1 or 0; texts "TRUE"/"FALSE" in any case.
//   TDateTimeField type 9 a whole day number, type 10 milliseconds of the day (both 32-bit),
//                  type 11 a double date-time value.
//   TCurrencyField, TBCDField and the base class (type 0): raw bytes only.

#include "framework/tables/field.h"

class TStringField : public TAField {
 public:
  bool GetAsBoolean() override;
  TDateTime GetAsDateTime() override;
  AnsiString GetAsString() override;
  void SetAsBoolean(bool Value) override;
  void SetAsDateTime(TDateTime Value) override;
  void SetAsFloat(double Value) override;
  void SetAsString(const AnsiString& Value) override;

  // The stored characters (at most Size - 1), without conversion.
  std::string_view StoredText() const;

 protected:
  double FloatValue() override;
  int32_t IntegerValue() override;

 private:
  void StoreText(const AnsiString& Value, const char* Operation);
};

class TIntegerField : public TAField {
 public:
  AnsiString GetAsString() override;
  void SetAsBoolean(bool Value) override { SetAsInteger(Value ? 1 : 0); }
  void SetAsFloat(double Value) override;
  void SetAsInteger(int32_t Value) override { Store<int32_t>(Value); }
  void SetAsString(const AnsiString& Value) override;
  AnsiString GetDefaultText() override { return "0"; }

 protected:
  double FloatValue() override { return GetAsInteger(); }
  int32_t IntegerValue() override { return Load<int32_t>(); }
};

class TSmallIntField : public TIntegerField {
 public:
  void SetAsInteger(int32_t Value) override { Store<int16_t>(static_cast<int16_t>(Value)); }

 protected:
  int32_t IntegerValue() override { return Load<int16_t>(); }
};

class TWordField : public TIntegerField {
 public:
  void SetAsInteger(int32_t Value) override { Store<uint16_t>(static_cast<uint16_t>(Value)); }

 protected:
  int32_t IntegerValue() override { return Load<uint16_t>(); }
};

class TFloatField : public TAField {
 public:
  AnsiString GetAsString() override { return FloatToText(GetAsFloat()); }
  void SetAsFloat(double Value) override { Store<double>(Value); }
  void SetAsInteger(int32_t Value) override { SetAsFloat(Value); }
  void SetAsString(const AnsiString& Value) override { SetAsFloat(TextToFloat(Value)); }
  AnsiString GetDefaultText() override { return "0"; }

 protected:
  double FloatValue() override { return Load<double>(); }
  int32_t IntegerValue() override;
};

class TCurrencyField : public TAField {};
class TBCDField : public TAField {};

class TBooleanField : public TAField {
 public:
  bool GetAsBoolean() override { return Load<uint8_t>() != 0; }
  AnsiString GetAsString() override { return GetAsBoolean() ? "TRUE" : "FALSE"; }
  void SetAsBoolean(bool Value) override { Store<uint8_t>(Value ? 1 : 0); }
  void SetAsString(const AnsiString& Value) override;
  AnsiString GetDefaultText() override { return "FALSE"; }
};

class TDateTimeField : public TAField {
 public:
  TDateTime GetAsDateTime() override;
  AnsiString GetAsString() override { return DateTimeToText(GetAsDateTime()); }
  void SetAsDateTime(TDateTime Value) override;
  void SetAsFloat(double Value) override { SetAsDateTime(Value); }
  void SetAsString(const AnsiString& Value) override { SetAsDateTime(TextToDateTime(Value)); }
  AnsiString GetDefaultText() override { return DateToText(CurrentDate()); }

 protected:
  double FloatValue() override { return GetAsDateTime(); }
};

class TDateField : public TDateTimeField {};
class TTimeField : public TDateTimeField {};
