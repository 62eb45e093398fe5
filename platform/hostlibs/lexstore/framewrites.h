#pragma once
// A file layer over SQLite's default one that writes each frame of a write-ahead log with
// one system call instead of two.
//
// SQLite writes a log frame as its 24-byte header followed by a second write of the page
// right behind it, so a commit of six pages costs twelve write calls. This layer keeps a
// header written to a log until the next call on that file: when it is the write that
// continues right behind the header, both reach the file joined in one write; anything
// else (a read, a sync, a truncation, a write elsewhere, a file control, closing) first
// writes the header as it was asked. The log receives the same bytes in the same order,
// and nothing is held across a call that could make them durable or let a reader see
// them: SQLite names frames in the log index only once they are written, and a header
// without its page is, to a reader or to a recovery, a frame that was never finished, as
// it would be when a process dies between SQLite's own two writes.
//
// Every other call, and every file that is not a log, passes straight to the default file
// layer as it was when the file was opened (a test's counting layer included), with two
// exceptions: a name in a folder this process holds open ("/proc/self/fd/N/name"), or of a
// file it holds open ("/proc/self/fd/N"), is its own full name, where the layer below would
// read the descriptor's link back into a path and so open whatever came to stand there; and
// a database opened to write neither copies its log into the file nor starts the log over
// while another user's reader outside the log index holds the readers' mark (readersmark.h):
// SQLite is told the lock it asks for is busy, as when a reader of its own holds it.

namespace lexstore {

// The name of the layer for sqlite3_open_v2, registered on first use (never as the
// default); null when it could not be registered.
const char* FrameWritesVfs();

}  // namespace lexstore
