/*
 * Holds the steps that the word classes' conversion drivers have in common. One group builds
 * target texts from a word's segments, splitting them at the head into a quoted element and a
 * trailing one. The other writes and reads the shared fields of a transfer record. Writers report
 * a missing number or an overlong text, and the driver then gives up the record.
 */
#include "lexicon/words/drivers.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/conditions/transfercompiler.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/lextools.h"

namespace worddrivers {

std::unique_ptr<sourcepart> NewSourcePart(const CWord& word, int dictionary) {
  auto record = std::make_unique<sourcepart>();
  ClearSourcePart(*record);
  // Checked before a number is drawn, so a base form that does not fit uses none up.
  if (!Put(record->key, word.m_BaseForm.str())) return nullptr;
  const int number = AllocSourcePartNumbers(dictionary, 1);
  if (number == -1) return nullptr;
  record->number = number;
  return record;
}

int HeadOrLast(const CCollection& segments) {
  for (int i = 0; i < segments.GetSize(); ++i)
    if (static_cast<CMultiwordPart*>(segments[i])->m_Flags & 1) return i;
  return segments.GetSize() - 1;
}

const CString& SegmentText(const CCollection& segments, int i) {
  return static_cast<CMultiwordPart*>(segments[i])->m_Text;
}

// The first word gets no blank before it. With apostropheGlues "l'" and "eau" become "l'eau",
// without it "l' eau".
void AppendWord(std::string& out, const std::string& text, bool apostropheGlues) {
  if (!out.empty() && !(apostropheGlues && out.back() == '\'')) out += ' ';
  out += text;
}

std::string SegmentWords(const CCollection& segments, int from, int end, bool apostropheGlues) {
  std::string words;
  for (int i = from; i < end; ++i)
    AppendWord(words, notation::Doubled(SegmentText(segments, i).view()), apostropheGlues);
  return words;
}

std::string TrailingWords(const CCollection& segments, int from, bool apostropheGlues) {
  return SegmentWords(segments, from, segments.GetSize(), apostropheGlues);
}

// Empty when head is -1 or the last segment, so callers can append the result without testing.
std::string TrailingSegmentsText(const CCollection& segments, int head, bool apostropheGlues) {
  if (head < 0 || head + 1 >= segments.GetSize()) return "";
  return " ::: '" + TrailingWords(segments, head + 1, apostropheGlues) + "'";
}

// "take" and "off" with the flag on "take" give 'take' ::: 'off'. Without any flag the last
// segment is the head, and the result is 'take off'.
std::string SegmentedTargetText(const CCollection& segments, const CString& baseForm) {
  if (segments.GetSize() == 0) return notation::Quoted(baseForm.view());
  const int head = HeadOrLast(segments);
  return "'" + SegmentWords(segments, 0, head + 1, true) + "'" +
         TrailingSegmentsText(segments, head, true);
}

// "f(x)" with "f(" and ")" becomes "x". The length test keeps opening and closing from sharing
// characters; on false the text is unchanged.
bool Unwrap(std::string& text, const char* opening, const char* closing) {
  const std::size_t o = std::strlen(opening), c = std::strlen(closing);
  if (text.size() < o + c || text.compare(0, o, opening) != 0 ||
      text.compare(text.size() - c, c, closing) != 0)
    return false;
  text = text.substr(o, text.size() - o - c);
  return true;
}

// "post" must be a whole item of the '&' list: "a&post" counts, "postpre" does not.
int IsPostposed(const std::string& f) {
  const auto ends = [&](const std::string& s) {
    // The size test comes first because the subtraction would wrap for a shorter text.
    return f.size() >= s.size() && f.compare(f.size() - s.size(), s.size(), s) == 0;
  };
  return f == "post" || f.rfind("post&", 0) == 0 || f.find("&post&") != std::string::npos ||
                 ends("&post")
             ? 1
             : 0;
}

bool NewTransferNumber(transpart& t, int dictionary) {
  const int number = AllocTransferPartNumbers(dictionary, 1);
  if (number == -1) return false;
  t.number = number;
  return true;
}

// Only a negative result of the subject areas counts as failure. Conditions too long for the field
// give false, not a cut text.
bool WriteTransferHead(CWord& word, transpart& t) {
  if (word.WriteTransferSubjectAreas(t.subjectAreas, sizeof t.subjectAreas) < 0) return false;
  t.posTag[0] = '\0';
  return Put(t.conditions, word.m_Conditions.str());
}

bool CompileTransfer(CWord& word, transpart& t, int kind, const char* sourceFrame,
                     int sourceLanguage) {
  // A null frame is read as the empty one, for the slot count as well as for the compiler.
  const char* frame = sourceFrame != nullptr ? sourceFrame : "";
  return CompileTransferConditions(&t, kind, CountFrameSlots(frame), frame, sourceLanguage,
                                   word.m_Language) == 0;
}

// Both lemma texts are emptied here, so ReadTransferLemma has to run after this step.
void ReadTransferHead(CWord& word, const transpart& t) {
  word.m_Lemma.Empty();
  word.m_StoredLemma.Empty();
  word.ParseTransferSubjectAreas(Field(t.subjectAreas).c_str());
  const std::string conditions = Field(t.conditions);
  word.m_HasConditions = conditions.empty() ? 0 : 1;
  if (!conditions.empty()) word.m_Conditions = conditions.c_str();
}

void ReadTransferStructure(CWord& word, const transpart& t) {
  word.ParseSyntaxParts(Field(t.syntaxParts).c_str(), Field(t.features).c_str());
  word.ParseConditions(Field(t.conditions).c_str());
  word.BuildTargetSlots();
}

void ReadTransferLemma(CWord& word, const transpart& t) {
  // The engine hands out the target text itself when it is neither a list nor a quoted
  // word; in notation (a reflexive verb's "refl(A3:A2:A6) :: 'be'+wk('eil')") it names no
  // headword, and the word's own text stands for the lemma.
  const std::string lemma = Field(t.targetLemma);
  // Both tests are needed: a lemma that differs from the target text is kept even with such
  // characters, and an equal one is kept when it is a plain word.
  const bool notation =
      lemma == Field(t.targetText) && lemma.find_first_of("'()[]|+:") != std::string::npos;
  word.m_Lemma = notation ? "" : lemma.c_str();
}

}  // namespace worddrivers
