/*
 * Keeps one optional error record per thread and converts between result codes and exceptions in
 * both directions. OleCheck turns a failing code into an EOleSysError, whose constructor takes its
 * text from HResultMessage when the message is empty. HandleSafeCallException goes the other way:
 * it stores the message in the record and returns a code, so the record must be collected with
 * GetErrorInfo on that same thread.
 */
#include "platform/automation/errorinfo.h"

#include <cstdio>

namespace {

thread_local std::optional<ErrorInfo> tErrorInfo;

std::u16string Ascii(const char* text) {
  std::u16string out;
  // The step through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (const char* p = text; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

void SetErrorInfo(const ErrorInfo& info) { tErrorInfo = info; }
void ClearErrorInfo() { tErrorInfo.reset(); }

std::optional<ErrorInfo> GetErrorInfo() {
  std::optional<ErrorInfo> out = std::move(tErrorInfo);
  // A moved-from optional still holds a value, so without this reset a second call would return an
  // emptied record instead of nullopt.
  tErrorInfo.reset();
  return out;
}

std::u16string HResultMessage(HRESULT hr) {
  struct Entry {
    HRESULT code;
    const char* text;
  };
  static const Entry kTexts[] = {
      {S_OK, "The operation completed successfully"},
      {E_NOTIMPL, "Not implemented"},
      {E_NOINTERFACE, "No such interface supported"},
      {E_POINTER, "Invalid pointer"},
      {E_FAIL, "Unspecified error"},
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_OUTOFMEMORY, "Not enough storage is available to complete this operation"},
      {E_INVALIDARG, "The parameter is incorrect"},
      {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
      {DISP_E_MEMBERNOTFOUND, "Member not found."},
      {DISP_E_PARAMNOTFOUND, "Parameter not found."},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_UNKNOWNNAME, "Unknown name."},
      {DISP_E_NONAMEDARGS, "No named arguments."},
      {DISP_E_BADVARTYPE, "Bad variable type."},
      {DISP_E_EXCEPTION, "Exception occurred."},
      {DISP_E_OVERFLOW, "Out of present range."},
      {DISP_E_BADINDEX, "Invalid index."},
      {DISP_E_ARRAYISLOCKED, "Memory is locked."},
      {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
      {TYPE_E_ELEMENTNOTFOUND, "Element not found."},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {CO_E_CLASSSTRING, "Invalid class string"},
  };
  for (const Entry& e : kTexts)
    if (e.code == hr) return Ascii(e.text);
  char buf[48];
  // Codes outside the table show their bits as eight hex digits, so 5 gives "Error 00000005".
  std::snprintf(buf, sizeof buf, "Error %08X", static_cast<unsigned>(hr));
  return Ascii(buf);
}

EOleSysError::EOleSysError(WideString message, HRESULT errorCode, uint32_t helpContext)
    : EOleError(message.empty() ? HResultMessage(errorCode) : std::move(message)),
      code_(errorCode),
      helpContext_(helpContext) {}

EOleException::EOleException(WideString message, HRESULT errorCode, WideString source,
                             WideString helpFile, uint32_t helpContext)
    : EOleSysError(std::move(message), errorCode, helpContext),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)) {}

HRESULT OleCheck(HRESULT hr) {
  if (FAILED(hr)) throw EOleSysError(WideString(), hr);
  return hr;
}

HRESULT HandleSafeCallException(std::exception_ptr error, const IID& iid) {
  ErrorInfo info;
  info.guid = iid;
  HRESULT hr = E_UNEXPECTED;
  // The handlers run from most to least derived; with Exception first, an EOleSysError would lose
  // its code and help context.
  try {
    std::rethrow_exception(error);
  } catch (const EOleSysError& e) {
    info.description = e.Message();
    info.helpContext = e.HelpContext();
    // A code of zero or above would read as success to the caller, so E_UNEXPECTED stays in place
    // for those.
    if (e.ErrorCode() < 0) hr = e.ErrorCode();
  } catch (const Exception& e) {
    info.description = e.Message();
  } catch (const std::exception& e) {
    info.description = Utf8ToWide(e.what());
  } catch (...) {
    info.description = u"Unknown error";
  }
  SetErrorInfo(info);
  return hr;
}
