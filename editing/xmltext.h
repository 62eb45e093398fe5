#pragma once
// The character escaping of the entry XML and its inverse, exported to the host.
//
// Char2Xml replaces "&" first and then "<", ">", '"' and "'" by their entities, so that no
// entity it writes is escaped again; it always answers 1.
//
// Xml2Ansi is NOT an XML decoder: it replaces the five entities again and again, always the
// first entity found in the order "&lt;", "&gt;", "&quot;", "&apos;", "&amp;", until none is
// left, so "&amp;lt;" ends as "<". Hosts rely on that; code of ours that reads XML back uses
// libxml2.

#include <cstdio>

#include "platform/classlib/cstring.h"
#include "platform/export.h"

WF_EXPORT int Char2Xml(CString& text);
WF_EXPORT void Xml2Ansi(CString& text);

// The stream that every XML line is also copied to while it is set; none at start. The entry
// export (CEditLemma::ExportXML) keeps it none and writes the whole text it returns to its
// file itself, since a copy of the lines alone is not the entry's XML.
extern FILE* XmlCopyFile;
