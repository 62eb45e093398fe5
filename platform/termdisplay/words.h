#pragma once
// The display's own words: its boxes' buttons, the file dialog and the notes it gives, in
// the interface language the program names (the system's dialogs bring their own texts).
// Texts are Windows-1252 bytes; '&' marks an access key.

#include <string>

namespace termdisplay {

// The interface languages, as the host's options number them.
enum class DisplayLanguage { German = 0, English = 1, French = 4 };

// The language of an options number; English for one the display does not know.
DisplayLanguage DisplayLanguageOf(int number);

struct DisplayWords {
  const char* ok;
  const char* cancel;
  const char* yes;
  const char* no;
  const char* abort;
  const char* retry;
  const char* ignore;
  const char* openFile;  // the file dialog's titles
  const char* saveFile;
  const char* fileName;  // its field's label
  const char* fileKeys;  // its keys
  const char* help;      // the caption of the help note
  // The help note: %1 the window the help was asked from. A topic's number and the help
  // file's name tell a person nothing.
  const char* noHelp;
  const char* noViewer;   // the caption of the note on a file that is not opened
  const char* notOpened;  // %1 the file the shell was asked to open
  // The status line when a character cannot be typed: %1 the character.
  const char* notTypable;
};

const DisplayWords& WordsOf(DisplayLanguage language);

// `pattern` with each %1, %2, %3 replaced by the argument of that number.
std::string Insert(const char* pattern, const std::string& first, const std::string& second = {},
                   const std::string& third = {});

}  // namespace termdisplay
