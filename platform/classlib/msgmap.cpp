/*
 * Searches a chain of message maps, from a class's own table up through its bases, for the first
 * row that fits. The look-ups differ only in the test they give to Find.
 */
#include "platform/classlib/msgmap.h"

#include "platform/classlib/cdc.h"

#include "platform/classlib/cwnd.h"

namespace msgmap {
namespace {

// Both ends are included; a row for a single id has it as first and last.
bool Covers(const Entry& e, UINT id) { return id >= e.firstId && id <= e.lastId; }

template <class Match>
const Entry* Find(const Map* map, Match match) {
  // The closing row of each table has no invoker, so it can never match.
  for (; map; map = map->base ? map->base() : nullptr)
    for (const Entry& e : map->entries)
      if (e.invoke && match(e)) return &e;
  return nullptr;
}

}  // namespace

const Entry* FindMessage(const Map* map, UINT message) {
  return Find(map, [message](const Entry& e) {
    // The registered number is read at each look-up, as it is known only at run time; while it is
    // 0 the row matches nothing, not even message 0.
    return (e.kind == EntryKind::Message && e.message == message) ||
           (e.kind == EntryKind::RegisteredMessage && *e.registered != 0 &&
            *e.registered == message);
  });
}

const Entry* FindCommand(const Map* map, UINT id, UINT code) {
  return Find(map, [id, code](const Entry& e) {
    return e.kind == EntryKind::Command && e.code == code && Covers(e, id);
  });
}

const Entry* FindNotify(const Map* map, UINT id, UINT code) {
  return Find(map, [id, code](const Entry& e) {
    return e.kind == EntryKind::Notify && e.code == code && Covers(e, id);
  });
}

CWnd* WindowOf(HWND hwnd) { return CWnd::FromHandle(hwnd); }
CDC* DeviceOf(WPARAM hdc) { return CDC::FromHandle(reinterpret_cast<HDC>(hdc)); }

}  // namespace msgmap
