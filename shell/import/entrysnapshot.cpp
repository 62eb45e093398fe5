/*
 * Turns an entry open in the editor into plain text, one name and value per line, and finds the
 * first line where two such texts differ. Of writes the entry's own values, then walks the sense
 * views; each sense walks its translation views, with deeper indentation at each level. The text
 * covers both the views and the lemma, sense and transfer objects behind them. Pointers never
 * appear as addresses, only as 0 or 1 for whether a view refers to the object at its own index, so
 * texts of two separately built entries can be compared.
 */
#include "shell/import/entrysnapshot.h"

#include <cstdio>
#include <cstring>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/word.h"

namespace entrysnapshot {
namespace {

constexpr int kEveryField = 0xffff;

void Line(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  out += ' ';
  out.append(value);
  out += '\n';
}

void Line(std::string& out, std::string_view name, long long value) {
  // The temporary string lives until the inner call returns, so the view of it stays valid.
  Line(out, name, std::to_string(value));
}

// Stops at the terminator or at the array's size, so a field filled to its last byte is not read
// past its end.
std::string Field(const char* text, std::size_t size) {
  return std::string(text, strnlen(text, size));
}

std::string SourceRecord(const sourcepart& part) {
  std::string text(kSourcePartsTextSize, '\0');
  int length = 0;
  if (WriteSourceParts(&part, 1, text.data(), length, 0) != 0) return "(unwritable)";
  // Cuts the zero padding of the full-size buffer, which would otherwise end up in the text.
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string TransferRecord(const transpart& part) {
  std::string text(kTransferPartsTextSize, '\0');
  int length = 0;
  // A record that cannot be written gives a fixed text, so the rest of the entry is still listed.
  if (WriteTransferParts(&part, 1, text.data(), length, 0) != 0) return "(unwritable)";
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void Translation(std::string& out, CEditSense& view, int t) {
  auto* translation = static_cast<CEditTStruct*>(view.m_Translations.GetAt(t));
  Line(out, "  translation", t);
  // A missing view leaves just its index line, so the translations after it keep their numbers.
  if (translation == nullptr) return;
  Line(out, "   state", translation->m_EditState);
  Line(out, "   tid", translation->m_TidText.view());
  const CTStruct* transfer = translation->m_pTransfer;
  const CTStruct* own = view.m_pSense != nullptr ? view.m_pSense->Transfer(t) : nullptr;
  // Compares identity, not content: an equal copy at the same index gives 0. When both pointers
  // are null it gives 1, and the next line ends the listing.
  Line(out, "   in order", transfer == own ? 1 : 0);
  if (transfer == nullptr) return;
  const transpart& part = transfer->m_TransferPart;
  Line(out, "   number", part.number);
  Line(out, "   stand-in", transfer->m_StandInNumber ? 1 : 0);
  Line(out, "   source part", part.sourcePartNumber);
  Line(out, "   sequence", part.sequence);
  Line(out, "   target lemma", Field(part.targetLemma, sizeof part.targetLemma));
  Line(out, "   record", TransferRecord(part));
  if (transfer->m_pWord != nullptr) {
    Line(out, "   word lemma", transfer->m_pWord->m_Lemma.view());
    Line(out, "   word stored lemma", transfer->m_pWord->m_StoredLemma.view());
    Line(out, "   word description", transfer->m_pWord->m_Description.view());
  }
}

void Sense(std::string& out, CEditLemma& entry, int i, int stringOffset) {
  auto* view = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
  Line(out, "sense", i);
  if (view == nullptr) return;
  Line(out, " state", view->m_EditState);
  Line(out, " edition", view->m_Edition);
  const CSense* sense = view->m_pSense;
  // As for translations, 1 means that view i shows the very object the lemma holds at index i.
  Line(out, " in order", sense == entry.m_pLemma->m_Senses.Sense(i) ? 1 : 0);
  if (sense == nullptr) return;
  Line(out, " dictionary", sense->m_Dictionary);
  Line(out, " pos", sense->m_PartOfSpeech);
  Line(out, " file", sense->m_FileName.view());
  for (int p = 0; p < sense->m_SourceParts.GetSize(); ++p) {
    const sourcepart* part = sense->SourcePart(p);
    if (part == nullptr) continue;
    Line(out, " part", part->number);
    Line(out, "  type", part->type);
    Line(out, "  key", Field(part->key, sizeof part->key));
    Line(out, "  reference", Field(part->reference, sizeof part->reference));
    Line(out, "  dictionary", part->dictionary);
    Line(out, "  record", SourceRecord(*part));
  }
  if (sense->m_pWord != nullptr) {
    Line(out, " word lemma", sense->m_pWord->m_Lemma.view());
    Line(out, " word description", sense->m_pWord->m_Description.view());
  }
  Line(out, " translations", sense->m_Transfers.GetSize());
  Line(out, " views", view->m_Translations.GetSize());
  // The loop follows the views, so a transfer without a view shows up only as a difference between
  // the two counts above.
  for (int t = 0; t < view->m_Translations.GetSize(); ++t) Translation(out, *view, t);
  const CString xml = view->ToXml(i, 0, kEveryField, kEveryField, stringOffset, 0);
  Line(out, " xml", xml.view());
}

}  // namespace

std::string Of(CEditLemma& entry, int stringOffset) {
  std::string out;
  if (entry.m_pLemma == nullptr) return "no entry\n";
  const CLemma& lemma = *entry.m_pLemma;
  Line(out, "headword", lemma.m_Headword.view());
  Line(out, "loaded headword", entry.m_LoadedHeadword.view());
  Line(out, "dangling", lemma.m_DanglingEntries);
  Line(out, "unreadable", lemma.m_Unreadable);
  CString shown;
  Line(out, "shown", entry.GetHeadwordDisplayText(shown).view());
  // Stays -1 when no view is the current one.
  int current = -1;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i)
    if (entry.m_Senses.GetAt(i) == entry.GetCurrentSense()) current = i;
  Line(out, "current sense", current);
  Line(out, "senses", lemma.m_Senses.GetSize());
  Line(out, "views", entry.m_Senses.GetSize());
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) Sense(out, entry, i, stringOffset);
  Line(out, "xml", entry.ToXml(0, kEveryField, kEveryField, stringOffset).view());
  return out;
}

std::string FirstDifference(std::string_view a, std::string_view b) {
  int number = 1;
  while (!a.empty() || !b.empty()) {
    const std::size_t ea = a.find('\n');
    const std::size_t eb = b.find('\n');
    const std::string_view la = a.substr(0, ea);
    const std::string_view lb = b.substr(0, eb);
    // A text that has run out gives empty lines here, so extra lines in the longer one are
    // reported unless they are empty too.
    if (la != lb)
      return "line " + std::to_string(number) + ": kept \"" + std::string(la) + "\", loaded \"" +
             std::string(lb) + "\"";
    // Without a further line break the rest becomes empty, which lets the loop end.
    a = ea == std::string_view::npos ? std::string_view() : a.substr(ea + 1);
    b = eb == std::string_view::npos ? std::string_view() : b.substr(eb + 1);
    ++number;
  }
  return {};
}

}  // namespace entrysnapshot
