#pragma once
// Records, for the check of a word list, what the import of each entry's lines and the
// build of each entry's XML read and write in the scratch dictionary (keyrecording.h). The
// engine tells every key its calls on the dictionary read or write; the recorder gives it
// to the entry whose line is being imported or whose XML is being built. What the import
// reads before its first line finds an empty dictionary and is no entry's; what it does
// after its last line is the last entry's. Each entry's keys of the import wait in a scratch
// file until its XML is built, so a round of any size holds the keys of one entry at a time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/import/keyrecording.h"

class KeyRecorder {
 public:
  // Observes dictionary dict of the session from now until the recorder goes. scratchBeside:
  // a path whose folder takes the scratch file.
  KeyRecorder(long handle, int dict, KeyRecording& recording, const std::string& scratchBeside);
  ~KeyRecorder();
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  // The import is about to take line `line` (from 0; the line count at the end).
  void ImportingLine(long line);
  // The import ended: what it did from the last line on is the last entry's.
  void ImportEnded();
  // The XML of the entry at index (in order) is about to be built; then it was.
  void Building(std::size_t index);
  void Built(std::size_t index);

 private:
  static void Observe(void* context, int access, int table, const char* key, int keyLength,
                      const char* text, int textLength);
  void Take(int access, int table, std::string_view key, std::string_view text);
  void NoteIndexText(std::string_view text);
  // The keys gathered so far go to the scratch file as the current entry's, and the entries
  // up to `entry` get none.
  void SpillUpTo(std::size_t entry);
  bool Spill();
  bool Unspill();
  void Clear();

  long m_handle;
  int m_dict;
  KeyRecording& m_recording;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_scratch;
  std::vector<std::size_t> m_firstLine;  // per entry, its first line's number
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t m_current = kNone;  // the entry the keys go to
  std::size_t m_spilled = 0;      // entries whose import keys went to the scratch file
  RecordedKeys m_keys;
};
