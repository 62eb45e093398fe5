/*
 * Reads Windows-1252 text aloud through an espeak-ng library opened at run time, and logs the
 * calls so that callers can be tested without audio. One process-wide state under one mutex holds
 * the log, the preset answer, the two chosen languages and the output settings. A text passes the
 * language check, starts the engine if needed, is converted to UTF-8 and synthesised; with a path
 * set, the samples come back through a callback and end in a WAV file. Initlangdir has to come
 * first, since speak takes only the languages stored there.
 */
#include "platform/hostlibs/sayengine/sayengine.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <type_traits>

#include "platform/win/codepage.h"

namespace {

// The speech engine is loaded at the first text spoken, not with every program that links
// this layer: it brings sound, display and codec libraries along (some forty), and few runs
// ever speak. Loaded once and kept; without it speaking fails as an engine failure.
struct Espeak {
  decltype(&espeak_ng_InitializePath) initializePath = nullptr;
  decltype(&espeak_ng_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
  decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
  decltype(&espeak_Synth) synth = nullptr;
  decltype(&espeak_ng_Synchronize) synchronize = nullptr;
  decltype(&espeak_ng_GetSampleRate) getSampleRate = nullptr;

  Espeak() {
    void* library = ::dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    // The cast takes its type from the member being filled, which has it from espeak's own
    // headers. A name the library lacks gives null, which Loaded() detects.
    const auto bind = [library](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
    };
    bind(initializePath, "espeak_ng_InitializePath");
    bind(initialize, "espeak_ng_Initialize");
    bind(setSynthCallback, "espeak_SetSynthCallback");
    bind(initializeOutput, "espeak_ng_InitializeOutput");
    bind(setVoiceByName, "espeak_ng_SetVoiceByName");
    bind(synth, "espeak_Synth");
    bind(synchronize, "espeak_ng_Synchronize");
    bind(getSampleRate, "espeak_ng_GetSampleRate");
  }
  // One missing function counts as no engine, so code past this check calls the pointers untested.
  bool Loaded() const {
    return initializePath && initialize && setSynthCallback && initializeOutput && setVoiceByName &&
           synth && synchronize && getSampleRate;
  }
};

const Espeak& TheEngine() {
  static const Espeak engine;
  return engine;
}

struct SpeechState {
  // Held for the whole call by the entry points that touch this state, synthesis included. It is
  // not recursive, so nothing called under it may lock again.
  std::mutex lock;
  std::vector<SayengineCall> calls;
  std::string wavPath;
  std::optional<int> answer;
  int voices[2] = {0, 0};
  bool engineUp = false;
  bool engineFailed = false;
  // -1 matches neither mode, so the first text always sets the output.
  int outputMode = -1;
  std::vector<short> samples;  // of the text being spoken to a file
};

SpeechState& State() {
  static SpeechState state;
  return state;
}

// Receives the speech in pieces and appends them in order. It runs while speak holds the lock, so
// it must not take it; a null buffer or zero count adds nothing.
int CollectSamples(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0) State().samples.insert(State().samples.end(), wav, wav + count);
  return 0;  // go on
}

// Starts the engine once and puts its output where it is wanted.
bool EngineFor(SpeechState& s, bool toFile) {
  // A failed start is remembered and not tried again; a failed output change below is not, so the
  // next text retries it.
  if (s.engineFailed) return false;
  const Espeak& engine = TheEngine();
  if (!s.engineUp) {
    if (!engine.Loaded()) {
      s.engineFailed = true;
      return false;
    }
    engine.initializePath(nullptr);
    if (engine.initialize(nullptr) != ENS_OK) {
      s.engineFailed = true;
      return false;
    }
    engine.setSynthCallback(&CollectSamples);
    s.engineUp = true;
  }
  const int mode =
      toFile ? ENOUTPUT_MODE_SYNCHRONOUS : (ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO);
  if (mode != s.outputMode) {
    if (engine.initializeOutput(static_cast<espeak_ng_OUTPUT_MODE>(mode), 0, nullptr) != ENS_OK)
      return false;
    s.outputMode = mode;
  }
  return true;
}

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Writes beside the target and renames, so a failed write leaves no half file.
bool WriteWav(const std::string& path, const std::vector<short>& samples, int rate) {
  std::string data;
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  data += "RIFF";
  // The RIFF size counts all bytes after itself: 36 of header plus the samples, so 100 samples
  // (200 bytes) give 236.
  PutLE(data, 36 + bytes, 4);
  data += "WAVEfmt ";
  PutLE(data, 16, 4);
  PutLE(data, 1, 2);  // PCM
  PutLE(data, 1, 2);  // mono
  PutLE(data, static_cast<std::uint32_t>(rate), 4);
  PutLE(data, static_cast<std::uint32_t>(rate) * 2, 4);
  PutLE(data, 2, 2);
  PutLE(data, 16, 2);
  data += "data";
  PutLE(data, bytes, 4);
  for (short v : samples) PutLE(data, static_cast<std::uint16_t>(v), 2);
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing brings a write error to light here, while the partial file can still be removed; a
    // failed open ends here too.
    if (!out.flush()) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string SayengineVoiceOf(int language) {
  switch (language) {
    case 1031:
      return "de";
    case 1033:
      return "en";
    case 1036:
      return "fr";
    case 1034:
      return "es";
    default:
      return {};
  }
}

int Sayengine_a_initlangdir(int first, int second) {
  SpeechState& s = State();
  std::lock_guard guard(s.lock);
  s.calls.push_back(SayengineCall{"initlangdir", first, second, {}});
  // Answered after logging but before the languages are stored, so a preset answer leaves the
  // earlier choice in place.
  if (s.answer) return *s.answer;
  // Both are kept even if one has no voice: (1031, 0) answers 2, yet German can then be spoken.
  s.voices[0] = first;
  s.voices[1] = second;
  return SayengineVoiceOf(first).empty() || SayengineVoiceOf(second).empty() ? kSayNoVoice : 0;
}

int Sayengine_v_speak(int language, const char* text, int, int) {
  SpeechState& s = State();
  std::lock_guard guard(s.lock);
  const std::string said = text ? text : "";
  s.calls.push_back(SayengineCall{"speak", language, 0, said});
  if (s.answer) return *s.answer;
  const std::string voice = SayengineVoiceOf(language);
  if (voice.empty() || (language != s.voices[0] && language != s.voices[1])) return kSayNoVoice;
  // Returns before the engine is touched, so an empty text neither loads it nor replaces the WAV
  // file.
  if (said.empty()) return 0;
  const bool toFile = !s.wavPath.empty();
  if (!EngineFor(s, toFile)) return kSayEngineFailed;
  const Espeak& engine = TheEngine();
  if (engine.setVoiceByName(voice.c_str()) != ENS_OK) return kSayNoVoice;
  const std::string utf8 = win::Cp1252ToUtf8(said);
  s.samples.clear();
  if (engine.synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                   nullptr) != EE_OK)
    return kSayEngineFailed;
  if (engine.synchronize() != ENS_OK) return kSayEngineFailed;
  if (toFile && !WriteWav(s.wavPath, s.samples, engine.getSampleRate())) return kSayEngineFailed;
  return 0;
}

std::vector<SayengineCall> SayengineCalls() {
  std::lock_guard guard(State().lock);
  // The caller gets a copy made under the lock, which later calls do not change.
  return State().calls;
}

void SayengineClearCalls() {
  std::lock_guard guard(State().lock);
  State().calls.clear();
}

void SayengineSetWavOutput(const std::string& pathUtf8) {
  std::lock_guard guard(State().lock);
  State().wavPath = pathUtf8;
}

void SayengineSetAnswer(std::optional<int> answer) {
  std::lock_guard guard(State().lock);
  State().answer = answer;
}
