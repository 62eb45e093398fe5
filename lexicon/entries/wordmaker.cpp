/*
 * Keeps the one registered maker in a file-local pointer, null until the first registration.
 */
#include "lexicon/entries/wordmaker.h"

namespace {
LanguageWordMaker g_maker = nullptr;
}  // namespace

LanguageWordMaker SetLanguageWordMaker(LanguageWordMaker maker) {
  const LanguageWordMaker previous = g_maker;
  g_maker = maker;
  return previous;
}

LanguageWordMaker GetLanguageWordMaker() { return g_maker; }
