#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a text asks the engine to do. Texts and designs come from other members, so only the commands below
// count, their numbers are clamped, and nothing else of them reaches the engine but words to pronounce.
//
//     [:np] [:nb] [:nh] [:nf] [:nd] [:nk] [:nu] [:nr] [:nw]    the nine voices, in the order of their types
//     [:rate 80..450]  [:pitch 0..99]  [:range 0..99]          words per minute; height; melody
//     [:pause 0..1000]                                         milliseconds of silence
//     [:dial 555 0123]                                         read digit by digit
//
// A design is such settings without the brackets: "pitch 70 range 20".

namespace korvo::speech {

inline constexpr std::string_view kCommandStart = "[:";
inline constexpr char kCommandEnd = ']';

inline constexpr int kVoiceTypes = 9;
inline constexpr int kSlowestRate = 80;
inline constexpr int kFastestRate = 450;
inline constexpr int kHighestPitch = 99;
inline constexpr int kLongestPauseMs = 1000;

struct Voice {
  int type = 0;
  int rate = 0;
  /** Without them, the type's own. */
  std::optional<int> pitch;
  std::optional<int> range;

  bool operator==(const Voice&) const = default;
};

/** Words in one voice, and the silence after them. */
struct Phrase {
  Voice voice;
  std::string words;  ///< valid UTF-8 without control characters; may be empty
  int pauseMs = 0;
};

/** An unknown type is the default voice, and a rate of 0 or less the usual one. */
Voice MakeVoice(int type, int rate, std::string_view design);

/** Cuts a text at its commands. A command that is not closed ends it. */
std::vector<Phrase> ReadScript(std::string_view text, Voice voice);

}  // namespace korvo::speech
