#pragma once
// The boundary between an export and its host: no exception may cross it, since the host
// knows nothing of this library's exceptions. Every export runs its body through one of
// these and answers its failure value when the body throws.
//
//   int HtmlExportGetLength(int handle, int value, char* headword) {
//     return UnderLibraryState(0, [&] { ... });
//   }
//
// UnderLibraryState switches to the library's own module state for the body (so that the
// class library finds the library's resources and application object) and gives the
// caller's back on every way out, the exceptional one included: the switch is made inside
// the guard, so it has ended before the failure value is answered.

#include <exception>
#include <utility>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/modulestate.h"

// The body's result, or failure when it threw.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const CException&) {  // the class library's family
    return failure;
  } catch (const std::exception&) {
    return failure;
  } catch (...) {
    return failure;
  }
}

// As Guarded, with the library's module state current while the body runs.
template <class Result, class Body>
Result UnderLibraryState(Result failure, Body&& body) noexcept {
  return Guarded(failure, [&]() -> Result {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return std::forward<Body>(body)();
  });
}
