/*
 * Builds a readable form from stored notation in a fixed order: choose the text, strip its markup,
 * add the ending the language and part type call for, convert the code page, then store it. A form
 * already present is left alone, so a repeated call changes nothing once the field is filled.
 */
#include "lexicon/records/displayform.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "lexicon/text/textparts.h"
#include "platform/win/oem.h"

namespace {

// The notation's quotes, brackets and list separators give way to plain text.
std::string PlainText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The five letters stand for an apostrophe. It goes straight to the output, so the removal of
    // quotes below does not touch it; the loop's own increment skips the fifth letter.
    if (text.substr(i, 5) == "apost") {
      out += '\'';
      i += 4;
      continue;
    }
    if (c == '\'' || c == '[' || c == ']') continue;
    if (c == ',' || c == '|') {
      // A separator next to a hyphen vanishes instead of becoming a space: "a,-b" gives "a-b",
      // while "a,b" gives "a b".
      const bool dashBefore = i > 0 && text[i - 1] == '-';
      const bool dashAfter = i + 1 < text.size() && text[i + 1] == '-';
      if (!dashBefore && !dashAfter) out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

using lextext::EndsWith;

void UpperFirst(std::string& text) {
  if (!text.empty()) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
}

// German determiners and pronouns (part types 6 and 7) stored as stems.
void ApplyDeterminerRule(std::string& text) {
  static const char* const kStems[] = {"all",    "beid",    "einig", "gleich", "jed",
                                       "jedwed", "jeglich", "jen",   "mehrer", "etlich"};
  // These stems must match whole, so "all" becomes "alle" but "ball" stays. The endings tested
  // afterwards also catch compounds, such as "derselb" becoming "derselbe".
  for (const char* stem : kStems) {
    if (text == stem) {
      text += 'e';
      return;
    }
  }
  if (EndsWith(text, "welch") || EndsWith(text, "jenig") || EndsWith(text, "selb")) {
    text += 'e';
  } else if (text == "d") {
    text = "der/die/das";
  }
}

}  // namespace

int MakeDisplayForm(sourcepart* part, int language, int convert) {
  if (part == nullptr || part->displayForm[0] != '\0') return 0;
  const char* source = part->wordText;
  bool keyUsed = false;
  if (source[0] == '\0') {
    source = part->key;
    keyUsed = true;
  }
  // The width must belong to the field chosen above: it bounds the length scan when the text fills
  // its field without a terminator.
  const std::size_t sourceWidth = keyUsed ? sizeof part->key : sizeof part->wordText;
  std::string text = PlainText(std::string_view(source, ::strnlen(source, sourceWidth)));
  const std::string_view inflection(part->inflection,
                                    ::strnlen(part->inflection, sizeof part->inflection));

  if (language == 0) {
    switch (part->type) {
      case 1:
      case 2:
        text += "en";
        break;
      case 3:
        // Here the marker may stand anywhere in the inflection, whereas the language 2 rules
        // compare the whole field.
        if (inflection.find("adf") != std::string_view::npos) text += 'e';
        UpperFirst(text);
        break;
      case 9:
        UpperFirst(text);
        break;
      case 6:
      case 7:
        ApplyDeterminerRule(text);
        break;
      default:
        break;
    }
  } else if (language == 2 && part->type == 1 && keyUsed) {
    if (inflection == "a") {
      text += "ar";
    } else if (inflection == "e") {
      text += "er";
    } else if (inflection == "i" && text != "ir") {
      text += "ir";
    }
  }
  // Conversion comes last, so the rules above work on the unconverted bytes.
  if (convert != 0) text = win::AnsiToOem(text);
  CopyField(part->displayForm, text.c_str());
  return 0;
}
