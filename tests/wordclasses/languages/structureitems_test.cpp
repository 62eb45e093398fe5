// Target-structure items rendered by the German, French and Spanish verbs, and the French
// article contraction.

#include <gtest/gtest.h>

#include <string>

#include "familywords.h"

namespace {

// A null expectation means the verb gives neither a phrase nor a notation for the item. The three
// expectations follow the order of the languages array in the test: German 0, French 4, Spanish 2.
struct ItemCase {
  const char* item;
  const char* german;  // phrase, or null: nothing
  const char* french;
  const char* spanish;
};

// Uses a temporary verb for each call, so no case sees what an earlier one left behind. A language
// other than 0, 2 and 4 gives two empty strings. The notation is overwritten even when it comes
// back empty, which lets callers reuse one string.
std::string Render(int language, const char* item, std::string& notation) {
  CString phrase, slot;
  if (language == 0) CGermanVerb().RenderStructureItem(item, phrase, slot);
  if (language == 4) CFrenchVerb().RenderStructureItem(item, phrase, slot);
  if (language == 2) CSpanishVerb().RenderStructureItem(item, phrase, slot);
  notation = slot.str();
  return phrase.str();
}

// Each item goes through all three verbs, since a text that one of them renders may be nothing to
// another: det(poss(_),sg) gives "son amie" in French and nothing in German or Spanish.
TEST(StructureItems, PhrasesAndLiteralNotations) {
  const ItemCase cases[] = {
      {"item(pred(a),['rot'|x])", "rot", "rot", "rot"},
      {"item(pred(a),['rot'])", nullptr, nullptr, nullptr},
      {"item(objpred(a),[ui(ouvert)|x])", "ui(ouvert)", "ouvert", "ui(ouvert)"},
      {"item(comp(binf),[geh|x])", "gehen", "geh", "geh"},
      {"item(obj(n),[[hund,m],det(def,sg)])", "den Hund", "le hund", "el hund"},
      {"item(obj(n),[[hund,m],det(e,sg)])", "Hund", "hund", "hund"},
      {"item(obj(n),[[katze,f],det(indef,sg)])", "eine Katze", "une katze", "una katze"},
      {"item(obj(n),[['haus/x',n],det(def,sg)])", "das Haus", nullptr, nullptr},
      {"item(obj(n),[[eau,f],det(def,sg)])", "die Eau", "l'eau", "la eau"},
      {"item(obj(n),[[amie,f],det(poss(_),sg)])", nullptr, "son amie", nullptr},
      {"item(obj(n),[[maison,f],det(poss(_),sg)])", nullptr, "sa maison", nullptr},
      // Spanish feminine nouns with an initial (stressed) a take el and un.
      {"item(obj(n),[[agua,f],det(def,sg)])", "die Agua", "l'agua", "el agua"},
      {"item(obj(n),[[agua,f],det(indef,sg)])", "eine Agua", "une agua", "un agua"},
      {"item(obj(n),[[hacha,f],det(def,sg)])", "die Hacha", "la hacha", "el hacha"},
      {"item(obj(n),[[casa,f],det(def,sg)])", "die Casa", "la casa", "la casa"},
      {"item(obj(n),[[libro,m],det(def,pl)])", nullptr, nullptr, nullptr},
      // French and Spanish read the preposition up to its ')', case and all.
      {"item(comp(p(mit,dat),[[frau,f],det(indef,sg)]))", "mit einer Frau", "mit,dat une frau",
       "mit,dat una frau"},
      {"item(comp(p(mit,acc),[[frau,f],det(indef,sg)]))", "mit eine Frau", "mit,acc une frau",
       "mit,acc una frau"},
      {"item(comp(p(mit,x),[[frau,f],det(indef,sg)]))", nullptr, "mit,x une frau",
       "mit,x una frau"},
      {"item(comp(p(mit,x),[[frau,f],det(e,pl)]))", "mit Frau", "mit,x frau", "mit,x frau"},
      {"item(comp(p(mit),[[frau,f],det(indef,sg)]))", nullptr, "mit une frau", "mit una frau"},
      {"item(comp(p('avec'),[[femme,f],det(indef,sg)]))", nullptr, "avec une femme",
       "avec una femme"},
      {"item(comp(p(de),[[arbre,m],det(def,pl)]))", nullptr, "de les arbre", nullptr},
      {"item(comp(p(con),[[agua,f],det(def,sg)]))", nullptr, "con la agua", "con el agua"},
      {"item(vadv,['tout d''abord'|x])", "tout d''abord", "tout d'abord", "tout d''abord"},
      {"item(vadv,[[a,b]|x])", "[a,b]", nullptr, "[a,b]"},
      {"item(unknown,[x|y])", nullptr, nullptr, nullptr},
      {"obj(n),[[hund,m],det(def,sg)]", nullptr, nullptr, nullptr},
      {"item(pred(a),[rot|x]", nullptr, nullptr, nullptr},
  };
  // Must stay parallel to the expected array below, because the index i picks both the verb and
  // its phrase.
  const int languages[] = {0, 4, 2};
  for (const ItemCase& c : cases) {
    const char* expected[] = {c.german, c.french, c.spanish};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(c.item) + " language " + std::to_string(languages[i]));
      std::string notation;
      const std::string phrase = Render(languages[i], c.item, notation);
      EXPECT_EQ(phrase, expected[i] != nullptr ? expected[i] : "");
      if (expected[i] == nullptr) {
        EXPECT_EQ(notation, "");
      } else if (std::string(c.item).find("vadv") == std::string::npos) {
        // The notation wraps the phrase, so "den Hund" must come with "comp1(#den Hund)". Items
        // with vadv skip this check in all three languages, because the French phrase has one
        // apostrophe in "tout d'abord" where its notation has two.
        EXPECT_EQ(notation, "comp1(#" + phrase + ")");
      }
    }
  }
}

// These kinds fill a slot without adding words to the text, so the phrase stays empty. A reflexive
// keeps its case letter, while iobj(n) is turned into "comp1(n)".
TEST(StructureItems, NotationOnlyKinds) {
  const std::pair<const char*, const char*> cases[] = {
      {"item(iobj(n))", "comp1(n)"}, {"item(rflx(a))", "rflx(a)"}, {"item(rflx(d))", "rflx(d)"}};
  for (int language : {0, 4, 2})
    for (const auto& [item, expected] : cases) {
      std::string notation;
      EXPECT_EQ(Render(language, item, notation), "");
      EXPECT_EQ(notation, expected);
    }
  std::string notation;
  EXPECT_EQ(Render(4, "ncomp(p(de))", notation), "");
  EXPECT_EQ(notation, "de");
  // The string still holds "de" from the French call, so the empty result shows that German gave
  // nothing itself.
  EXPECT_EQ(Render(0, "ncomp(p(de))", notation), "");
  EXPECT_EQ(notation, "");
  // A vadv element keeps its doubled apostrophes in the French notation.
  Render(4, "item(vadv,['tout d''abord'|x])", notation);
  EXPECT_EQ(notation, "comp1(#tout d''abord)");
}

TEST(StructureItems, FrenchNounComplement) {
  std::string notation;
  // The preposition of the ncomp part follows the noun, so "la table" becomes "la table de", and
  // the notation takes over the longer phrase.
  EXPECT_EQ(Render(4, "item(obj(n),[[table,f],det(def,sg), ncomp(p(de))])", notation),
            "la table de");
  EXPECT_EQ(notation, "comp1(#la table de)");
}

// Both results hold at most 255 characters. Even a phrase already cut to 255 would need 263 once
// wrapped in "comp1(#" and ")", so the notation has to be cut as well.
TEST(StructureItems, OutputsAreCut) {
  const std::string item = "item(pred(a),['" + std::string(400, 'x') + "'|x])";
  std::string notation;
  EXPECT_EQ(Render(0, item.c_str(), notation).size(), 255u);
  EXPECT_EQ(notation.size(), 255u);
}

TEST(FrenchContraction, Patterns) {
  // found tells that a pattern matched, not that the text changed: "de la maison" matches and
  // stays as it is, while "une table" matches nothing. Accented letters are hex escapes, and an
  // escape takes in every hex digit after it, so a letter from a to f may not follow one directly.
  struct Case {
    const char* in;
    const char* out;
    bool found;
  };
  // No noun entries are registered here: the plural and second-text look-ups give nothing.
  const Case cases[] = {
      {"de le arbre", "de l'arbre", true},
      {"de le jardin", "du jardin", true},
      {"de la eau", "de l'eau", true},
      {"de la maison", "de la maison", true},
      {"de ami", "d'ami", true},
      {"de maison", "de maison", true},
      {"\xE0 le march\xE9", "au march\xE9", true},
      {"\xE0 le arbre", "\xE0 l'arbre", true},
      {"\xE0 la gare", "\xE0 la gare", true},
      {"\xE0 les enfants", "aux ", true},
      {"\xE0 les grands enfants", "aux grands enfants", true},
      {"pr\xE8s de les arbres", "pr\xE8s des ", true},
      {"le arbre", "l'arbre", true},
      {"la table", "la table", true},
      {"voir la arme", "voir l'arme", true},
      {"une table", "une table", false},
      // Patterns are whole words: "de " inside "monde" is no article.
      {"monde entier", "monde entier", false},
      {"de lettres", "de lettres", true},
  };
  CFrenchVerb verb;
  for (const Case& c : cases) {
    CString phrase(c.in);
    EXPECT_EQ(verb.ContractArticles(phrase), c.found) << c.in;
    EXPECT_EQ(phrase.str(), c.out) << c.in;
  }
}

}  // namespace
