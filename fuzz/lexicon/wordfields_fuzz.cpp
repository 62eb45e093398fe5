// Reads arbitrary source-part and transfer field texts into words of every part of speech,
// then writes the words back into fields: no reader may run past a field, and every writer
// must leave a terminated field within its width or report that the text does not fit.
//
// Input: fields separated by '\n', in this order: @4 @65 @301 @557 @608 @864 @905 of a
// source part, then @4 @105 @206 @316 @597 @698 of a transfer; the first byte also gives
// the segment count and the language.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/complements/testlanguage.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/rest.h"
#include "lexicon/words/verb.h"
#include "wordclasses/complements/genericslot.h"

namespace {

template <class Base>
class WithFrame : public Base {
 public:
  CComplementSlot* CreateComplementSlot() override { return new testlang::Slot; }
  CSyntaxPart* CreateSyntaxPart() override { return new testlang::Part; }
  CConditionDescriber* CreateConditionDescriber() override { return new CConditionDescriber; }
};

// Fills a field with the raw bytes, unterminated when they fill it.
template <std::size_t N>
void Raw(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (memchr(field, '\0', N) == nullptr) std::abort();
}

std::unique_ptr<CWord> MakeWord(int kind) {
  switch (kind) {
    case 0:
      return std::make_unique<WithFrame<CNoun>>();
    case 1:
      return std::make_unique<CProperNoun>();
    case 2:
      return std::make_unique<WithFrame<CVerb>>();
    case 3:
      return std::make_unique<WithFrame<CAdjective>>();
    case 4:
      return std::make_unique<CAdverb>();
    default:
      return std::make_unique<CRest>();
  }
}

constexpr int kSourceTypes[] = {3, 9, 1, 4, 5, 8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = (InstallGenericSlotFactory(), true);
  (void)installed;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> f;
  std::size_t start = 0;
  while (f.size() < 13) {
    const std::size_t at = input.find('\n', start);
    f.push_back(input.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  f.resize(13);
  const unsigned first = size > 0 ? data[0] : 0;

  for (int kind = 0; kind < 6; ++kind) {
    auto* r = new sourcepart;
    ClearSourcePart(*r);
    r->type = static_cast<std::int16_t>(kSourceTypes[kind]);
    Raw(r->key, f[0]);
    Raw(r->wordText, f[1]);
    Raw(r->features, f[2]);
    Raw(r->inflection, f[3]);
    Raw(r->frame, f[4]);
    Raw(r->adjective, f[5]);
    Raw(r->kind, f[6]);
    r->segmentCount = static_cast<std::int16_t>(first % 12);
    CPtrArray records;
    records.Add(r);

    std::unique_ptr<CWord> source = MakeWord(kind);
    source->m_Language = static_cast<int>(first / 12 % 6);
    if (kind == 0) static_cast<CNoun*>(source.get())->m_ProperStorage = first & 1;
    source->FillSource(records, 0);
    FreeSourceParts(records);

    sourcepart out;
    ClearSourcePart(out);
    source->WriteSegmentList(out.wordText, sizeof out.wordText, out.key, &out.segmentCount);
    source->WriteSubjectAreas(out.features, sizeof out.features);
    source->WriteSemTypes(out.features, sizeof out.features);
    source->WriteAdjectiveMarkers(out.adjective, sizeof out.adjective);
    source->FillFrame(&out);
    CheckTerminated(out.wordText);
    CheckTerminated(out.features);
    CheckTerminated(out.adjective);
    CheckTerminated(out.frame);

    transpart t;
    InitTransferPart(t);
    Raw(t.targetText, f[7]);
    Raw(t.targetLemma, f[8]);
    Raw(t.subjectAreas, f[9]);
    Raw(t.conditions, f[10]);
    Raw(t.syntaxParts, f[11]);
    Raw(t.features, f[12]);
    const transpart before = t;
    std::unique_ptr<CWord> target = MakeWord(kind);
    target->m_Language = source->m_Language;
    target->m_pOwner = source.get();
    target->FillTransfer(&t, 0);
    if (std::memcmp(&before, &t, sizeof t) != 0) std::abort();  // readers never write

    transpart back;
    InitTransferPart(back);
    target->WriteTransferSubjectAreas(back.subjectAreas, sizeof back.subjectAreas);
    target->FillFeatures(&back);
    CheckTerminated(back.subjectAreas);
    CheckTerminated(back.syntaxParts);
    CheckTerminated(back.features);
    CString text;
    target->GetSyntaxPartsText(text);
    target->CopyWord(source.get());
    target.reset();
  }
  return 0;
}
