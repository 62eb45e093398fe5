#pragma once
// Why a file parlora writes whole was not written, in words a person acts on: the system's
// reason, and for the whole-file writer's own refusals (all of which carry EPERM) the cause
// it judged and what it judged, since "Operation not permitted" alone says neither.

#include <string>

namespace win {
struct Refusal;
}

namespace parlora {

// ": <the system's text>" with " (<the cause>)" after it when refused names one; empty for
// error 0.
std::string WhyNotWritten(int error, const win::Refusal& refused);

}  // namespace parlora
