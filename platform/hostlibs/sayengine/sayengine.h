#pragma once
// Sayengine: the host's speech output, over espeak-ng.
//
// Two calls: Sayengine_a_initlangdir(first, second) chooses the voices of two languages,
// and Sayengine_v_speak(language, text, 0, 0) reads a Windows-1252 text aloud in the voice
// of a language given at the last initialisation. Languages are Windows language
// identifiers: 1031 German, 1033 English, 1036 French, 1034 Spanish. Results: 0 spoken
// (or initialised); kSayNoVoice for a language without a voice here (0 included) or one
// not initialised; kSayEngineFailed when the engine cannot start or the output cannot be
// written. An empty text speaks nothing and answers 0.
//
// Where the speech goes: the audio device, or (SayengineSetWavOutput) a WAV file, 16-bit
// mono PCM at the engine's rate, which each spoken text replaces; tests and CI hear it
// there. Every call is recorded in order, and a test may switch the answers off the engine
// (SayengineSetAnswer), so callers are tested without audio.
//
// One state per process (a shared library); calls are serialised.

#include <optional>
#include <string>
#include <vector>

inline constexpr int kSayNoVoice = 2;
inline constexpr int kSayEngineFailed = 3;

int Sayengine_a_initlangdir(int first, int second);
int Sayengine_v_speak(int language, const char* text, int reserved1, int reserved2);

// --- our own entry points for the host stand-in and tests ---
struct SayengineCall {
  std::string function;  // "initlangdir" or "speak"
  int first = 0;         // the languages; speak: the language and 0
  int second = 0;
  std::string text;  // speak: the text as given (Windows-1252)
};
std::vector<SayengineCall> SayengineCalls();
void SayengineClearCalls();
// A WAV file (UTF-8 path) for what is spoken; empty: the audio device.
void SayengineSetWavOutput(const std::string& pathUtf8);
// An answer every call gives without the engine; std::nullopt: the engine answers.
void SayengineSetAnswer(std::optional<int> answer);
// The espeak-ng voice of a language identifier; empty when there is none.
std::string SayengineVoiceOf(int language);
