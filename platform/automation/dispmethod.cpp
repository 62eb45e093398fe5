/*
 * Out-of-line helpers for the member-table templates: one converts a variant to a declared type,
 * the other finds a C++ member's row; both throw on failure.
 */
#include "platform/automation/dispmethod.h"

#include <stdexcept>

namespace automation_detail {

OleVariant ChangeType(const OleVariant& value, VARTYPE vt) {
  OleVariant out;
  OleCheck(VariantChangeType(out.ptr(), &value.get(), 0, vt));
  return out;
}

const DispMember& RowOf(const DispInterface& table, const void* method) {
  const DispMember* row = table.FindByMethod(method);
  if (row == nullptr) throw std::logic_error("No row for this member in the dispatch table");
  return *row;
}

}  // namespace automation_detail
