#pragma once
// The engine's result codes as a person reads them: a few words, the number in brackets for
// reports ("the dictionary file is not a dictionary (engine result 106)").

#include <string>

namespace parlora {

// What the result means, without the number.
std::string EngineResultWords(int result);

// "WORDS (engine result N)".
std::string EngineResultText(int result);

// The same for the result of opening a dictionary file: a file of the engine that is damaged
// (result 106 with the engine's judgement of damage) is said to be damaged, not to be no
// dictionary. Asked right after the open, on its thread.
std::string OpenResultWords(int result);
std::string OpenResultText(int result);

}  // namespace parlora
