#pragma once
// The engine's result codes as a person reads them: a few words, the number in brackets for
// reports ("the dictionary file is not a dictionary (engine result 106)").

#include <string>

namespace parlora {

// What the result means, without the number.
std::string EngineResultWords(int result);

// "WORDS (engine result N)".
std::string EngineResultText(int result);

}  // namespace parlora
