#pragma once
// The look-up road of the host, as far as the terminal goes: the entry XML that Memolex
// builds, turned into the entry page by Glossview with its style sheet, loaded into the
// rich-text control, and the control's text printed. Translations (the control's link
// fields whose target names a translation, "T...") are marked «thus».

#include <optional>
#include <string>

#include "platform/classlib/cstring.h"

namespace parlora {

class HostSession;

// The entry XML of one headword (Windows-1252) from Memolex, or nullopt when no dictionary
// holds it; from the dictionaries of selector (a dictionary or a set), all unless told.
// Throws CommandError when the entry cannot be built: "... is being edited by another
// user ..." when another session holds the entry (see IsBeingEdited).
std::optional<CString> BuildEntryXml(const HostSession& session, const CString& headword,
                                     int selector = -1);

// True when another session (of this or another process) edits the headword's entry in one
// of the session's dictionaries: the engine answers "locked" (24) to whoever reads it.
bool IsBeingEdited(const HostSession& session, const std::string& headword);
// What parlora says then: "Haus is being edited by another user; try again when it is
// saved" (UTF-8).
std::string BeingEditedText(const std::string& headword);

// The entry page Glossview makes of the entry XML.
CString EntryHtml(const CString& entryXml);

// The text of the page once loaded into a rich-text control: one line per paragraph,
// indented as the paragraph is, translations marked; UTF-8 for the terminal.
std::string ControlText(const CString& html);

}  // namespace parlora
