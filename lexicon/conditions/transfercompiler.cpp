/*
 * Turns a translation's condition, syntax, feature and target fields into a goal conjunction, a
 * cases list and, for some targets, a rewritten target text. CompileTransferConditions builds a
 * key from everything the result depends on, looks it up among the thread's recent compilations
 * and, when it is new, compiles with or without frame slots into a Compilation. Reports and record
 * fields are then written from that object, so a reused result acts like a fresh one. The order of
 * steps inside a compilation matters, because they draw fresh variables from one shared counter
 * and the numbers end up in the text.
 */
#include "lexicon/conditions/transfercompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexicon/conditions/conditionexpr.h"
#include "lexicon/conditions/goals.h"
#include "lexicon/conditions/slotcases.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/text/textparts.h"

namespace {

using lextext::StartsWith;

// strnlen bounds the read, so a field filled to its last byte without a terminating zero does not
// run into the next one.
template <std::size_t N>
std::string ReadField(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Stores text when it fits with its terminating zero; false leaves the field unchanged.
template <std::size_t N>
bool WriteField(char (&field)[N], const std::string& text) {
  // The zero needs a byte too: a field of 8 takes at most 7 characters.
  if (text.size() >= N) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

void Report(long sourcePart, const char* what) {
  std::printf("SemError in %ld: %s !\n", sourcePart, what);
}

// "nobj(n)" conditions of an English source on a noun target may also be met by a
// possessive determiner of the target noun.
std::string EnglishNounObjectCondition(const std::string& c) {
  if (c == "f") return "(f '|' d(ndet)-f(det(V1,poss)) '|' d(ndet)-d(nposs)-f)";
  if (c.size() > 62 || c == "e" || c == "x" || c == "true" || c == "pl" || c == "sg" ||
      c.find_first_of("-\"[],") != std::string::npos)
    return c;
  // The condition alone, or combined with either of two determiner forms. c is copied in three
  // times, so the result is more than three times as long as c.
  return "(" + c + " '|' d(ndet)-f(det(V1,poss))-" + c + " '|' d(ndet)-" + c +
         " & d(ndet)-d(nposs)-f)";
}

struct Compilation {
  VariableCounter variables;
  std::string goals;
  std::string cases;
  std::string target;
  // Only string literals go in here: a kept Compilation is read again by later calls, so the
  // pointers must outlive the call that made it.
  std::vector<const char*> problems;  // reported once the compilation is done
};

void CompileWithoutSlots(const transpart& record, int sourceLanguage, Compilation& out) {
  ConditionCompiler compiler(out.variables, sourceLanguage);
  if (!ReadField(record.syntaxParts).empty()) out.problems.push_back("Bad transfer entry");
  const std::string conditions = ReadField(record.conditions);
  if (conditions.empty()) {
    out.goals = "true";
  } else if (conditions.front() == '[') {
    out.problems.push_back("Condition list too long");
  } else {
    compiler.CompileCondition(conditions, "", out.cases, out.cases, out.goals);
  }
  const std::string features = ReadField(record.features);
  if (!features.empty()) {
    std::string scratch;
    compiler.CompileCondition(features, "", out.cases, out.cases, scratch);
  }
  if (out.cases.empty()) out.cases = "[_]";
}

// Needs slotCount above zero: the head pattern is made in the first pass of the slot loop, and
// patterns[0] is read for reflexive targets.
void CompileWithSlots(const transpart& record, int kind, int slotCount, const std::string& frame,
                      int sourceLanguage, int targetLanguage, Compilation& out) {
  VariableCounter& variables = out.variables;
  const std::size_t a = static_cast<std::size_t>(slotCount);
  const std::string conditionText = ReadField(record.conditions);
  const std::string syntaxText = ReadField(record.syntaxParts);
  std::vector<std::string> conditions = ListItems(conditionText, CountListItems(conditionText));
  std::vector<std::string> syntax = ListItems(syntaxText, CountListItems(syntaxText));

  // A condition that is a bare variable names the slot's pattern; the realisation with the
  // same variable shares it.
  for (std::string& condition : conditions) {
    if (condition.empty() || !std::isupper(static_cast<unsigned char>(condition[0])) ||
        condition.find(':') != std::string::npos)
      continue;
    const std::string v1 = variables.NewVariable();
    const std::string v2 = variables.NewVariable();
    const std::string v3 = variables.NewVariable();
    const std::string pattern = v1 + ":" + v2 + ":" + v3;
    for (std::string& realisation : syntax) {
      if (realisation == condition) {
        realisation = pattern;
        break;
      }
    }
    // Replaced only after the search, which compares the realisations with the variable's original
    // name.
    condition = pattern;
  }

  // Given conditions belong to the last slots.
  if (conditions.size() <= a)
    conditions.insert(conditions.begin(), a + 1 - conditions.size(), "true");
  // Missing realisations are filled in at the front as well. With two slots, the syntax list [del]
  // becomes x, del, and a single condition c becomes true, true, c, where the first entry is the
  // head's.
  if (syntax.size() < a) syntax.insert(syntax.begin(), a - syntax.size(), "x");

  const std::vector<std::string> frameSlots = ListItems(frame, slotCount);
  std::string headPattern;
  std::vector<std::string> patterns;
  std::vector<std::string> caseGoals;
  for (std::size_t i = 0; i < a; ++i) {
    std::string slot = frameSlots[i].substr(0, frameSlots[i].find(':'));
    while (!slot.empty() && slot.back() == ' ') slot.pop_back();
    // Made once and shared by all slots. Its variable is drawn before those of the first slot's
    // case, which already receives the pattern.
    if (i == 0) headPattern = "_:" + variables.NewVariable() + ":_";
    SlotCaseInput in;
    in.realisation = syntax[i];
    in.condition = conditions[i + 1];
    in.slot = slot;
    in.headPattern = headPattern;
    in.kind = kind;
    in.sourceLanguage = sourceLanguage;
    in.targetLanguage = targetLanguage;
    SlotCase slotCase = CompileSlotCase(variables, in);
    patterns.push_back(slotCase.pattern);
    caseGoals.push_back(slotCase.goal);
  }

  for (const char* prefix : {"se :: ", "sich :: ", "zich :: "}) {
    if (!StartsWith(out.target, prefix)) continue;
    // Each '_' gets a name so that the target and the cases list carry the identical pattern. If
    // the first pattern is A3:A2:_ and A4 is the next variable, "sich :: Y" becomes
    // "refl(A3:A2:A4) :: Y" and patterns[0] becomes A3:A2:A4. This has to happen before the cases
    // list is put together.
    std::string reflexive;
    for (const char c : patterns[0]) {
      if (c == '_')
        reflexive += variables.NewVariable();
      else
        reflexive += c;
    }
    out.target = "refl(" + reflexive + ")" + out.target.substr(out.target.find(" ::"));
    patterns[0] = reflexive;
    break;
  }

  out.cases = "[" + headPattern;
  for (const std::string& pattern : patterns) out.cases += "," + pattern;
  out.cases += "]";

  ConditionCompiler compiler(variables, sourceLanguage);
  std::string sharedHead = headPattern;
  // Position 0 is the head, under the slot name "a"; position j is frame slot j - 1. The cases
  // list is already written, so nothing done to sharedHead or slotPattern here reaches it.
  for (std::size_t j = 0; j <= a; ++j) {
    const std::string& slot = j == 0 ? std::string("a") : frameSlots[j - 1];
    std::string condition = conditions[j];
    if (sourceLanguage == 1 && kind == 3 && slot == "nobj(n)")
      condition = EnglishNounObjectCondition(condition);
    std::string slotPattern = j == 0 ? headPattern : patterns[j - 1];
    std::string conditionGoals;
    compiler.CompileCondition(condition, slot, sharedHead, slotPattern, conditionGoals);
    AppendConjunct(out.goals, conditionGoals);
  }

  if (sourceLanguage == 1 && kind == 1) {
    const std::string& t = out.target;
    const std::size_t marker = t.size() > 4 ? t.find(") : ", 4) : std::string::npos;
    const char* particle = StartsWith(t, "hin(") ? "hin" : StartsWith(t, "her(") ? "her" : nullptr;
    if (particle != nullptr && marker != std::string::npos) {
      // For "hin(X) : Y" the marker is at 5, so X and Y are cut out around it. With A7 as the next
      // variable the goal is pv(X,hin,Y,A7) and the whole target becomes A7. t refers to
      // out.target, so the goal must be built before the assignment.
      const std::string v = variables.NewVariable();
      AppendConjunct(out.goals, "pv(" + t.substr(4, marker - 4) + "," + particle + "," +
                                    t.substr(marker + 4) + "," + v + ")");
      out.target = v;
    } else if (StartsWith(t, "tptcl")) {
      const std::size_t at = t.size() > 5 ? t.find(") : ", 5) : std::string::npos;
      if (at != std::string::npos) {
        // The minimum keeps at - from from wrapping below zero when the marker directly follows
        // "tptcl". Unlike above, the text after the marker stays in the target: "tptcl(X) : Y"
        // gives the goal tptcl(X,A7) and the target "A7: Y".
        const std::size_t from = std::min<std::size_t>(6, at);
        const std::string v = variables.NewVariable();
        AppendConjunct(out.goals, "tptcl(" + t.substr(from, at - from) + "," + v + ")");
        out.target = v + t.substr(at + 2);
      }
    }
  }

  // The case goals are joined on their own and appended last, behind the condition and particle
  // goals.
  std::string caseConjunction = "true";
  for (const std::string& goal : caseGoals) AppendConjunct(caseConjunction, goal);
  AppendConjunct(out.goals, caseConjunction);

  const std::string features = ReadField(record.features);
  if (!features.empty()) {
    std::string head = headPattern;
    std::string scratch;
    compiler.CompileCondition(features, "a", head, head, scratch);
  }
}

// The last compilations made on this thread, by their input: storing a sense compiles
// each of its translations again, and most come unchanged from the sense's last store.
// The same input always compiles to the same text.
class RecentCompilations {
 public:
  // The pointer holds only until the next Keep, which may move the entries or overwrite this one.
  const Compilation* Find(const std::string& input) const {
    for (const auto& [kept, compilation] : kept_)
      if (kept == input) return &compilation;
    return nullptr;
  }
  const Compilation& Keep(std::string input, Compilation compilation) {
    if (kept_.size() < kKept) {
      kept_.emplace_back(std::move(input), std::move(compilation));
      return kept_.back().second;
    }
    // With all 64 entries in use, the 65th input replaces entry 0, the 66th entry 1, and so on. A
    // hit in Find does not make an entry younger.
    auto& slot = kept_[next_];
    next_ = (next_ + 1) % kKept;
    slot = {std::move(input), std::move(compilation)};
    return slot.second;
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::vector<std::pair<std::string, Compilation>> kept_;
  std::size_t next_ = 0;  // the oldest once all are in use
};

RecentCompilations& TheRecentCompilations() {
  // One store per thread, so neither lookups nor the returned references need a lock.
  thread_local RecentCompilations recent;
  return recent;
}

}  // namespace

int CompileTransferConditions(transpart* record, int kind, int slotCount, const char* frame,
                              int sourceLanguage, int targetLanguage) {
  if (record == nullptr) return 0;
  const long number = record->sourcePartNumber;
  std::string frameText = frame != nullptr ? frame : "";
  const std::string originalTarget = ReadField(record->targetText);
  // Everything the compilation reads; the source part number only names it in reports.
  std::string input = std::to_string(kind) + '\0' + std::to_string(slotCount) + '\0' +
                      std::to_string(sourceLanguage) + '\0' + std::to_string(targetLanguage) +
                      '\0' + frameText + '\0' + originalTarget + '\0' +
                      ReadField(record->conditions) + '\0' + ReadField(record->syntaxParts) + '\0' +
                      ReadField(record->features);
  // The fields are read only up to their first zero, so the zeros between the parts of the key
  // keep different inputs from running together into the same key.
  RecentCompilations& recent = TheRecentCompilations();
  const Compilation* known = recent.Find(input);
  if (known == nullptr) {
    // This changes the frame and count only after the key was built from the caller's values; kind
    // is in the key, so adjectives stay apart. An empty frame with count 0 becomes [x] with count
    // 1 and therefore compiles with slots.
    if (kind == 4) {
      // An adjective's first slot is the noun it qualifies.
      frameText = ConsListItem("x", frameText);
      ++slotCount;
    }
    Compilation made;
    made.target = originalTarget;
    if (slotCount <= 0)
      CompileWithoutSlots(*record, sourceLanguage, made);
    else
      CompileWithSlots(*record, kind, slotCount, frameText, sourceLanguage, targetLanguage, made);
    made.goals = SpaceOperators(made.goals);
    known = &recent.Keep(std::move(input), std::move(made));
  }
  const Compilation& c = *known;
  // Problems are stored rather than printed during compilation, so a reused result reports them
  // again, under the number of the current record.
  for (const char* problem : c.problems) Report(number, problem);

  int result = 0;
  // WriteField leaves the field as it was on failure, so old goals must be cleared here or they
  // would stay beside the new cases. The remaining fields are still written.
  if (!WriteField(record->goals, c.goals)) {
    Report(number, "Goals too long");
    record->goals[0] = '\0';
    result = -1;
  }
  if (!WriteField(record->cases, c.cases)) {
    Report(number, "Cases too long");
    WriteField(record->cases, "[_]");
  }
  // Only goals that do not fit change the result; too long cases or target text are just reported.
  if (c.target != originalTarget && !WriteField(record->targetText, c.target))
    Report(number, "Target text too long");
  return result;
}
