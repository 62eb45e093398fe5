/*
 * Holds the display's texts as one constant table per interface language and fills placeholders in
 * them. An options number becomes a language in DisplayLanguageOf, WordsOf turns that into a
 * table, and Insert puts names into a text taken from it. The tables are filled by position, so
 * their entries must keep the field order of DisplayWords.
 */
#include "platform/termdisplay/words.h"

namespace termdisplay {
namespace {

// German and French texts hold their umlauts and accents as Windows-1252 bytes.
constexpr DisplayWords kGerman{
    "&OK",
    "Abbre&chen",
    "&Ja",
    "&Nein",
    "&Abbrechen",
    "&Wiederholen",
    "&Ignorieren",
    "Datei \xF6"
    "ffnen",
    "Datei speichern",
    "Dateiname:",
    "Eingabe: OK   Escape: Abbrechen",
    "Hilfe",
    "F\xFCr \"%1\" ist kein Hilfetext installiert.",
    "Datei anzeigen",
    "Am Terminal wird keine Datei ge\xF6"
    "ffnet. Die Datei ist:\n%1",
    "\"%1\" kann hier nicht eingegeben werden: das W\xF6rterbuch kennt nur die Zeichen von "
    "Windows-1252.",
};

constexpr DisplayWords kEnglish{
    "&OK",
    "&Cancel",
    "&Yes",
    "&No",
    "&Abort",
    "&Retry",
    "&Ignore",
    "Open file",
    "Save file",
    "File name:",
    "Enter: OK   Escape: Cancel",
    "Help",
    "No help text is installed for \"%1\".",
    "View file",
    "Files are not opened at a terminal. The file is:\n%1",
    "\"%1\" cannot be typed here: the dictionary knows only the characters of Windows-1252.",
};

// A hex escape takes in every hex digit after it, so a literal is split where the next letter is a
// to f: "\xE9" "e" is two characters, while "\xE9e" would be read as one number.
constexpr DisplayWords kFrench{
    "&OK",
    "&Annuler",
    "&Oui",
    "&Non",
    "A&bandonner",
    "&R\xE9"
    "essayer",
    "&Ignorer",
    "Ouvrir un fichier",
    "Enregistrer le fichier",
    "Nom du fichier :",
    "Entr\xE9"
    "e : OK   Escape : Annuler",
    "Aide",
    "Aucun texte d'aide n'est install\xE9 pour \"%1\".",
    "Afficher le fichier",
    "Aucun fichier n'est ouvert dans un terminal. Le fichier est :\n%1",
    "\"%1\" ne peut pas \xEAtre saisi ici : le dictionnaire ne conna\xEEt que les caract\xE8res "
    "de Windows-1252.",
};

}  // namespace

// The numbers have gaps: 1, but also 2, 3 or a negative number, reaches the default, so the result
// is always a language that has a table.
DisplayLanguage DisplayLanguageOf(int number) {
  switch (number) {
    case 0:
      return DisplayLanguage::German;
    case 4:
      return DisplayLanguage::French;
    default:
      return DisplayLanguage::English;
  }
}

// The tables live as long as the program, so a caller may keep the reference.
const DisplayWords& WordsOf(DisplayLanguage language) {
  switch (language) {
    case DisplayLanguage::German:
      return kGerman;
    case DisplayLanguage::French:
      return kFrench;
    default:
      return kEnglish;
  }
}

std::string Insert(const char* pattern, const std::string& first, const std::string& second,
                   const std::string& third) {
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    // At a closing '%', p[1] is the terminating NUL, so the test fails and the sign is copied.
    // "%4" and "%%" stay as written too.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '3') {
      out += p[1] == '1' ? first : p[1] == '2' ? second : third;
      // Steps onto the digit; the loop's own step then passes it. Inserted text is not scanned
      // again, so a file name containing "%1" stays whole.
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace termdisplay
