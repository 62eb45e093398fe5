#pragma once
// Windows-1252 for libxml2 and libxslt from the code page's own table. The host's style
// sheets and documents declare it; without this, libxml2 hands them to the C library's
// converter, which loads a module of its own at run time and converts a byte at a time
// through several layers.

namespace msxml_detail {

// Makes libxml2 read and write "windows-1252" with the table of platform/win/codepage.h.
// Once per process, before the first document is parsed (this library's set-up does it).
// As with the system's converter, a byte the code page leaves undefined fails the read,
// and a character the code page cannot hold is written as a character reference.
void RegisterCp1252Encoding();

}  // namespace msxml_detail
