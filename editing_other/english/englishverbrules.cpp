// The English verb rules: the regular past in -ed, the irregular verbs, and the prefixes a
// verb may be split into.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "editing_other/english/editenglishverb.h"
#include "editing_other/english/englishlookup.h"

namespace {

// The three forms are literals, and no row has an empty past or participle. LookupIrregularVerb
// reports a miss through empty strings and GetPastForm tests for them, so a row with an empty past
// would be treated as a regular verb. A past may hold two forms in one string, as "was/were" does,
// and reaches the caller unsplit.
struct IrregularVerb {
  const char* infinitive;
  const char* past;
  const char* participle;
};

// Sorted by infinitive in byte order: LookupIrregularVerb bisects it.
constexpr IrregularVerb kIrregularVerbs[] = {
    {"abide", "abode", "abode"},
    {"arise", "arose", "arisen"},
    {"awake", "awoke", "awoke"},
    {"be", "was/were", "been"},
    {"bear", "bore", "borne"},
    {"beat", "beat", "beaten"},
    {"become", "became", "become"},
    {"beget", "begot", "begotten"},
    {"begin", "began", "begun"},
    {"bend", "bent", "bent"},
    {"bereave", "bereft", "bereft"},
    {"beseech", "besought", "besought"},
    {"bestride", "bestrode", "bestrodden"},
    {"bet", "bet", "bet"},
    {"bid", "bid", "bid"},
    {"bind", "bound", "bound"},
    {"bite", "bit", "bitten"},
    {"bleed", "bled", "bled"},
    {"blow", "blew", "blown"},
    {"break", "broke", "broken"},
    {"breed", "bred", "bred"},
    {"bring", "brought", "brought"},
    {"build", "built", "built"},
    {"burst", "burst", "burst"},
    {"buy", "bought", "bought"},
    {"cast", "cast", "cast"},
    {"catch", "caught", "caught"},
    {"choose", "chose", "chosen"},
    {"cleave", "cleft", "cleft"},
    {"cling", "clung", "clung"},
    {"come", "came", "come"},
    {"cost", "cost", "cost"},
    {"creep", "crept", "crept"},
    {"cut", "cut", "cut"},
    {"deal", "dealt", "dealt"},
    {"dig", "dug", "dug"},
    {"do", "did", "done"},
    {"draw", "drew", "drawn"},
    {"dream", "dreamt", "dreamt"},
    {"drink", "drank", "drunk"},
    {"drive", "drove", "driven"},
    {"dwell", "dwelt", "dwelt"},
    {"eat", "ate", "eaten"},
    {"fall", "fell", "fallen"},
    {"feed", "fed", "fed"},
    {"feel", "felt", "felt"},
    {"fight", "fought", "fought"},
    {"find", "found", "found"},
    {"flee", "fled", "fled"},
    {"fling", "flung", "flung"},
    {"fly", "flew", "flown"},
    {"forbid", "forbade", "forbidden"},
    {"forget", "forgot", "forgotten"},
    {"forgive", "forgave", "forgiven"},
    {"forsake", "forsook", "forsaken"},
    {"freeze", "froze", "frozen"},
    {"get", "got", "got"},
    {"give", "gave", "given"},
    {"go", "went", "gone"},
    {"grind", "ground", "ground"},
    {"grow", "grew", "grown"},
    {"hang", "hung", "hung"},
    {"have", "had", "had"},
    {"hear", "heard", "heard"},
    {"hide", "hid", "hidden"},
    {"hit", "hit", "hit"},
    {"hold", "held", "held"},
    {"hurt", "hurt", "hurt"},
    {"keep", "kept", "kept"},
    {"kneel", "knelt", "knelt"},
    {"know", "knew", "known"},
    {"lay", "laid", "laid"},
    {"lead", "led", "led"},
    {"lean", "leant", "leant"},
    {"leap", "leapt", "leapt"},
    {"leave", "left", "left"},
    {"lend", "lent", "lent"},
    {"let", "let", "let"},
    {"lie", "lay", "lain"},
    {"light", "lit", "lit"},
    {"lose", "lost", "lost"},
    {"make", "made", "made"},
    {"may", "might", "mayed"},
    {"mean", "meant", "meant"},
    {"meet", "met", "met"},
    {"mistake", "mistook", "mistaken"},
    {"misunderstand", "misunderstood", "misunderstood"},
    {"output", "output", "output"},
    {"outstand", "outstood", "outstood"},
    {"pay", "paid", "paid"},
    {"put", "put", "put"},
    {"quit", "quit", "quit"},
    {"read", "read", "read"},
    {"rebuild", "rebuilt", "rebuilt"},
    {"rely", "relied", "relied"},
    {"rend", "rent", "rent"},
    {"reset", "reset", "reset"},
    {"rid", "rid", "rid"},
    {"ride", "rode", "ridden"},
    {"ring", "rang", "rung"},
    {"rise", "rose", "risen"},
    {"run", "ran", "run"},
    {"say", "said", "said"},
    {"see", "saw", "seen"},
    {"seek", "sought", "sought"},
    {"sell", "sold", "sold"},
    {"send", "sent", "sent"},
    {"set", "set", "set"},
    {"sew", "sewed", "sewn"},
    {"shake", "shook", "shaken"},
    {"shear", "sheared", "shorn"},
    {"shed", "shed", "shed"},
    {"shine", "shone", "shone"},
    {"shoot", "shot", "shot"},
    {"show", "showed", "shown"},
    {"shrink", "shrank", "shrunk"},
    {"shut", "shut", "shut"},
    {"sing", "sang", "sung"},
    {"sink", "sank", "sunk"},
    {"sit", "sat", "sat"},
    {"slay", "slew", "slain"},
    {"sleep", "slept", "slept"},
    {"slide", "slid", "slid"},
    {"sling", "slung", "slung"},
    {"slink", "slunk", "slunk"},
    {"slit", "slit", "slit"},
    {"speak", "spoke", "spoken"},
    {"speed", "sped", "sped"},
    {"spend", "spent", "spent"},
    {"spin", "span", "spun"},
    {"spit", "spat", "spat"},
    {"split", "split", "split"},
    {"spread", "spread", "spread"},
    {"stand", "stood", "stood"},
    {"steal", "stole", "stolen"},
    {"stick", "stuck", "stuck"},
    {"sting", "stung", "stung"},
    {"stink", "stank", "stunk"},
    {"stride", "strode", "stridden"},
    {"strike", "struck", "struck"},
    {"string", "strung", "strung"},
    {"strive", "strove", "striven"},
    {"swear", "swore", "sworn"},
    {"sweep", "swept", "swept"},
    {"swim", "swam", "swum"},
    {"swing", "swung", "swung"},
    {"take", "took", "taken"},
    {"teach", "taught", "taught"},
    {"tear", "tore", "torn"},
    {"tell", "told", "told"},
    {"think", "thought", "thought"},
    {"throw", "threw", "thrown"},
    {"thrust", "thrust", "thrust"},
    {"tread", "trod", "trodden"},
    {"understand", "understood", "understood"},
    {"undo", "undid", "undone"},
    {"upset", "upset", "upset"},
    {"wake", "woke", "woken"},
    {"wear", "wore", "worn"},
    {"weave", "wove", "woven"},
    {"weep", "wept", "wept"},
    {"win", "won", "won"},
    {"wind", "wound", "wound"},
    {"withdraw", "withdrew", "withdrawn"},
    {"wring", "wrung", "wrung"},
    {"write", "wrote", "written"},
};
// Only the number of rows is checked here, not their order. A new row needs this count raised and
// its place in the alphabet kept, since a misplaced row can make the bisection miss it or its
// neighbours.
static_assert(std::size(kIrregularVerbs) == 166);

// These take a bare "ed". Without the list, "offer" would meet the test for r after "fe" and
// become "offerred", and "gossip" would meet the general doubling test and become "gossipped".
constexpr const char* kUnchangedVerbs[] = {"backup", "buffer", "chamfer", "chirrup",
                                           "chorus", "differ", "gossip",  "hiccup",
                                           "offer",  "pilfer", "proffer", "suffer"};

// These double their last letter although the letter tests of GetRegularPast would not do it:
// "regret" ends in t, which the general doubling test leaves out, and would come out as
// "regreted". "forget" and "quit" are also irregular, so GetPastForm finds them in the table first
// and their entries here count only when GetRegularPast is called directly.
constexpr const char* kDoublingVerbs[] = {
    "abet",   "acquit",   "carburet", "curvet",    "dial",   "duel",    "equal", "equip",
    "facet",  "forget",   "format",   "fuel",      "inter",  "quip",    "quit",  "quiz",
    "regret", "ricochet", "sulfuret", "sulphuret", "trepan", "victual", "whiz"};

// The first prefix a verb begins with is taken, so a longer prefix stands before a shorter
// one with the same start (over before o, misunder before mis).
constexpr const char* kVerbPrefixes[] = {
    "ab",    "ac",    "ad",       "al",  "an",   "ap",    "auto",    "a",     "back", "be",
    "broad", "brow",  "cob",      "com", "con",  "cor",   "counter", "cross", "de",   "dia",
    "dis",   "em",    "en",       "ex",  "e",    "fore",  "for",     "ful",   "gain", "im",
    "inter", "in",    "misunder", "mis", "mono", "non",   "oc",      "off",   "out",  "over",
    "o",     "par",   "photo",    "pre", "pro",  "retro", "re",      "spot",  "sub",  "sym",
    "tele",  "trans", "under",    "un",  "up",   "way",   "with"};
// A prefix added or removed needs this number changed. The assertion does not notice a short
// prefix placed ahead of a longer one, which would hide the longer one from FindPrefix.
static_assert(std::size(kVerbPrefixes) == 57);

// The search is linear and compares exactly, including case, so the two verb lists need no sorting
// but must hold the verbs as they are passed in.
bool InList(const char* const* list, std::size_t count, const CString& verb) {
  for (std::size_t i = 0; i < count; ++i)
    if (verb == list[i]) return true;
  return false;
}

// The first prefix of the list that text begins with; null when none.
const char* FindPrefix(const CString& text) {
  // The first letters are compared before the whole prefix: most prefixes differ in it.
  const char* const start = text.GetString();
  // Empty text matches nothing, because its first character is the terminator. The result points
  // to a literal of the table, so it stays valid after text is gone, and callers use its length to
  // cut the prefix off.
  for (const char* prefix : kVerbPrefixes)
    if (start[0] == prefix[0] && std::strncmp(start, prefix, std::strlen(prefix)) == 0)
      return prefix;
  return nullptr;
}

}  // namespace

int CEditEnglishVerb::IsUnchangedVerb(CString verb) {
  return InList(kUnchangedVerbs, std::size(kUnchangedVerbs), verb) ? 1 : 0;
}

int CEditEnglishVerb::IsDoublingVerb(CString verb) {
  return InList(kDoublingVerbs, std::size(kDoublingVerbs), verb) ? 1 : 0;
}

// Both outputs are cleared before the search, so a miss returns 0 with empty strings and no form
// from an earlier call survives. Since verb is a copy, the caller may pass the same string as verb
// and as an output.
int CEditEnglishVerb::LookupIrregularVerb(CString verb, CString& past, CString& participle) {
  past = "";
  participle = "";
  const auto* begin = std::begin(kIrregularVerbs);
  const auto* end = std::end(kIrregularVerbs);
  // The bisection gives the first row that does not sort before verb, which need not be a match:
  // "bake" lands on "be". The comparison is strcmp, the same byte order in which the table is
  // sorted; a locale-aware comparison could disagree with it.
  const auto* row =
      std::lower_bound(begin, end, verb, [](const IrregularVerb& r, const CString& v) {
        return std::strcmp(r.infinitive, v.GetString()) < 0;
      });
  // The end test has to come first, because a verb that sorts after "write", such as "zip", yields
  // end, which must not be dereferenced.
  if (row == end || verb != row->infinitive) return 0;
  past = row->past;
  participle = row->participle;
  return 1;
}

// The participle is looked up and dropped. For a verb outside the table, out is left empty, and
// that is the signal GetPastForm relies on.
void CEditEnglishVerb::GetIrregularPast(CString verb, CString& out) {
  CString participle;
  LookupIrregularVerb(verb, out, participle);
}

// The table takes precedence over the spelling rules: "go" gives "went" at once, while "stop"
// leaves out empty and goes on to GetRegularPast, which gives "stopped".
void CEditEnglishVerb::GetPastForm(CString verb, CString& out) {
  GetIrregularPast(verb, out);
  if (out.IsEmpty()) GetRegularPast(verb, out);
}

// Picks a stem from the last three letters and appends "ed". The first matching branch wins, so
// the order matters: the y rule and the two word lists come before the letter patterns, and narrow
// patterns come before the general doubling further down.
CString& CEditEnglishVerb::GetRegularPast(CString verb, CString& out) {
  const int n = verb.GetLength();
  // '#' stands for a letter the verb does not have; it is no vowel.
  const char l1 = n >= 1 ? verb[n - 1] : '#';
  const char l2 = n >= 2 ? verb[n - 2] : '#';
  const char l3 = n >= 3 ? verb[n - 3] : '#';
  const auto v = [this](char c) { return IsVowel(c) != 0; };
  // A vowel before the last three letters serves as the sign of a longer verb. For "stop" the
  // front is "s", without a vowel, so the final consonant doubles; for "happen" it is "hap", so
  // that rule does not apply.
  const bool frontHasVowel = n >= 3 && HasVowel(verb.Left(n - 3));
  CString stem;
  // A y after a consonant turns into i: "try" becomes "tri" and then "tried".
  if (l1 == 'y' && !v(l2)) {
    stem = verb.Left(n - 1) + "i";
  } else if (IsUnchangedVerb(verb)) {
    stem = verb;
  } else if (IsDoublingVerb(verb)) {
    stem = verb + CString(l1, 1);
  } else if (n >= 3 && !v(l1) && v(l2) && l1 != 'w' && l1 != 'x' && !v(l3) &&
             (n == 3 || !frontHasVowel)) {
    // Final w and x are kept out of this branch and of the general one below, so "mix" drops
    // through to the last branch and gives "mixed".
    stem = verb + CString(l1, 1);  // stop -> stopped
  } else if (n >= 3 && l1 == 'n' && l2 == 'e' && !v(l3) && frontHasVowel) {
    stem = verb;  // happen -> happened
  } else if (l1 == 'c' && l2 == 'i') {
    stem = verb + "k";  // panic -> panicked
  } else if (l1 == 'p' && l2 == 'o' && l3 == 'l') {
    // Must stay ahead of the general doubling, which would make "developped". A short verb such as
    // "flop" does not get this far: its front "f" has no vowel, so it was already doubled to
    // "flopped".
    stem = verb;  // develop -> developed
  } else if (l1 == 't' && l2 == 'i' && l3 == 'm' && verb != "vomit" && verb != "limit") {
    // "vomit" and "limit" fail this test and, as t is excluded from the general doubling, end in
    // the last branch as "vomited" and "limited".
    stem = verb + "t";  // admit -> admitted
  } else if (l1 == 'r' && ((l2 == 'u' && l3 == 'c') || (l2 == 'e' && l3 == 'f'))) {
    // Also covers "refer", which becomes "referred". Verbs with the same ending that do not
    // double, such as "differ" and "suffer", were caught earlier by the list of unchanged verbs.
    stem = verb + "r";  // occur -> occurred
  } else if (!v(l1) && std::strchr("rknmtwx", l1) == nullptr && v(l2) && (!v(l3) || l3 == 'y') &&
             !(l1 == 'p' && l2 == 'e')) {
    // The general case for longer verbs, so "travel" gives "travelled". Verbs in r, k, n, m, t, w
    // or x double only through the lists or the earlier branches, and a p after e is not doubled.
    stem = verb + CString(l1, 1);  // worship -> worshipped
  } else if (n > 2 && !v(l2) && l1 == 'e') {
    stem = verb.Left(n - 1);  // bake -> baked
  } else if (v(l2) && l1 == 'e') {
    // Just one e is dropped because "ed" brings its own: "agree" becomes "agre" and then "agreed",
    // and "die" becomes "died".
    stem = verb.Left(n - 1);  // agree -> agreed
  } else {
    // Whatever no rule claimed takes a plain "ed", as "walk" and "enter" do.
    stem = verb;
  }
  return out = stem + "ed";
}

CString& CEditEnglishVerb::SplitVerbPrefixes(CString verb, CString& base, CString& prefix1,
                                             CString& prefix2) {
  // On every return the two prefixes and the base, joined in that order, spell the verb again.
  // Prefixes that were not found stay empty, and the base is empty only for an empty verb.
  base = "";
  prefix1 = "";
  prefix2 = "";
  if (verb.IsEmpty()) return base;
  CString past, participle;
  // An irregular verb of the table is kept whole, so "become" is not split into "be" and "come".
  if (LookupIrregularVerb(verb, past, participle)) return base = verb;
  const char* first = FindPrefix(verb);
  if (first == nullptr) return base = verb;
  const CString rest = verb.Mid(static_cast<int>(std::strlen(first)));
  // The prefix counts only if what remains is itself a verb in a dictionary; the cheap length and
  // vowel tests spare the search for hopeless remainders. When this fails, no shorter prefix is
  // tried and the whole verb is the base.
  if (rest.GetLength() < 2 || !HasVowel(rest) || !HasVerbEntry(rest)) return base = verb;
  prefix1 = first;
  // An irregular remainder ends the splitting: for "misbecome" the base would be "become", without
  // a second cut at "be".
  if (LookupIrregularVerb(rest, past, participle)) return base = rest;
  const char* second = FindPrefix(rest);
  if (second == nullptr) return base = rest;
  const CString rest2 = rest.Mid(static_cast<int>(std::strlen(second)));
  // The second prefix must pass the same tests as the first. With "embark" and "bark" both found
  // as verbs, "disembark" yields "dis", "em" and "bark"; if "bark" were not found, the base would
  // be "embark" and "dis" would still stand.
  if (rest2.GetLength() >= 2 && HasVowel(rest2) && HasVerbEntry(rest2)) {
    prefix2 = second;
    return base = rest2;
  }
  return base = rest;
}

// One hit in any of the English dictionaries is enough, and the search stops there.
int CEditEnglishVerb::HasVerbEntry(CString word) {
  for (const int dictionary : englishlookup::EnglishDictionaries())
    if (HasVerbEntryInDict(word, dictionary)) return 1;
  return 0;
}

int CEditEnglishVerb::HasVerbEntryInDict(CString word, int dictionary) {
  // The callback accepts any non-null word, so nothing about the verb beyond its presence is
  // tested.
  return englishlookup::FindEntryWord(word.GetString(), 3, dictionary,
                                      [](CWord* verb) { return verb != nullptr; })
             ? 1
             : 0;
}
