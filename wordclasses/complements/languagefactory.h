#pragma once
// Makers of the complement objects of the four languages, for the language word classes'
// factory operations. Languages: 0 German, 1 English, 2 Spanish, 4 French; parts of
// speech: 1 noun, 3 verb, 4 adjective, 5 adverb. The caller owns the result; null for a
// language or part of speech without such a class.

class CComplementSlot;
class CConditionDescriber;
class CSyntaxPart;

CComplementSlot* NewLanguageComplementSlot(int language, int partOfSpeech);
CSyntaxPart* NewLanguageSyntaxPart(int language);
CConditionDescriber* NewLanguageConditionDescriber(int language);
