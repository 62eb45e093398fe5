#pragma once
// A file layer that reads another user's dictionary (lexplace.h, FindPlaceToRead) with the
// write-ahead log its owner keeps beside it, and writes nothing anywhere.
//
// Read as it stands, such a file shows only what its owner's checkpoints copied into it, and
// pages a checkpoint rewrites under a read mix two states: a sound entry would read as
// damaged. So the reader takes part in SQLite's protocol for readers of a log: it holds
// SQLite's read locks in the owner's log index ("-shm"), which keep the owner's checkpoints
// from rewriting what its snapshot reads, and reads the pages the log holds. Everything is
// read, nothing written, made, truncated, renamed or changed in owner:
//   - the database, the log and its index are opened to read only, each a plain file of one
//     name that the dictionary's owner owns, or where the dictionary's group may write it, a
//     file of that group that no one outside it may write (any member's process may have
//     made the log and index) (judged through an O_PATH descriptor before it is opened, so
//     no device or pipe is ever opened); none is ever made;
//   - the index is never mapped: its pages are copied into memory of this process with
//     pread whenever SQLite takes a lock in it or asks for a barrier. A mapping of another
//     user's file would end the process (SIGBUS) when its owner cuts it short;
//   - the copy is made safe for SQLite before it sees it: a hash slot that points past its
//     page's frames (SQLite would read past the copy) is dropped, and no more index pages
//     are copied than a log of a million frames needs;
//   - only shared locks are taken, as open-file-description locks, so that closing one
//     connection's index never drops another's; an exclusive one is refused as busy.
// An index that no process of the owner holds (no owner at work), or that this reader cannot
// read or follow (its owner's mode, a header damaged or of another version), is not trusted:
// SQLite then reads the log itself, checking each frame. Such a read, and one of the file
// alone, holds the readers' mark (readersmark.h) while it lasts, which keeps this engine's
// writers from copying their log into the file or starting it over under it. A log that cannot be
// read (its owner's mode, another file at its name, bytes that begin no log) is not read at all:
// the file is read alone, and the reader is told that the owner's latest changes are not shown
// (OwnersChangesUnseenOp), never that the file is damaged.

#include <sys/stat.h>

#include <string>

namespace lexstore {

// Whether companion (what stands at the log's or its index's name) may be the log or index of
// the dictionary file whose status is file: a plain file of one name that its owner keeps, or
// where the file's group may write it, a file of that group that no one outside it may write
// (whichever member's process opened the dictionary first made them).
bool KeptBesideFile(const struct stat& file, const struct stat& companion);

// The file control (sqlite3_file_control on "main") that answers, as a const char*, why the
// owner's latest changes are not shown: "" when they are (or no log was met), else an English
// phrase naming the log ("their log \"x-wal\" beside it cannot be read (...)"). Known once
// the file was read.
inline constexpr int kOwnersChangesUnseenOp = 0x4c580001;

// The name of the layer for sqlite3_open_v2, registered on first use (never as the
// default); null when it could not be registered.
const char* OwnersLogVfs();

// The URI that opens the dictionary held by descriptor `held` through this layer, named as
// `name` in the folder held by descriptor `folder` (O_PATH), so that SQLite finds its log and
// index beside it.
std::string OwnersLogUri(int folder, const std::string& name, int held);

// path as a file URI's path: every byte but letters, digits and "/._-~" percent-escaped.
std::string UriPathEscaped(const std::string& path);

}  // namespace lexstore
