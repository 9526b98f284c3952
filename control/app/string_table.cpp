/*
 * Looks up the program's built-in strings by number. The strings sit in constant arrays, each
 * paired with the id of its first entry, and a lookup subtracts that first id to get an index. The
 * returned views point at string literals, so they stay valid for as long as the program runs.
 */
#include "control/app/string_table.h"

#include <span>

namespace korvo {
namespace {

constexpr unsigned kStringFirstChatColor = 300;

constexpr std::string_view kTypeNames[] = {"veltrex Mirovan Control", "veltrex Mirovan Property Page"};

// The position fixes the id that kChatColorDefaults refers to: other members' text is entry 4, so
// 300 + 4 = 304. An entry inserted in the middle would shift the settings behind it to the wrong
// colour.
constexpr std::string_view kChatColors[] = {
    "0,128,0",      // system text
    "0,0,255",      // own text
    "0,0,160",      // own nickname
    "0,0,255",      // own gesture
    "255,0,0",      // other members' text
    "128,0,0",      // other members' nickname
    "255,0,0",      // other members' gesture
    "255,0,255",    // hub bot's text
    "255,0,255",    // hub bot's nickname
    "255,0,255",    // hub bot's gesture
    "192,192,192",  // history
    "64,64,64",     // input
};

constexpr std::string_view kGestureIds[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

constexpr std::string_view kGestureKeywords[] = {
    "hello, hi, howdy",
    "hey, watch, like, likes",
    "yes, sure, nods, agree, agrees",
    "smile, smiles",
    "frown, frowns, hate, hates",
    "no, nope, disagree, disagrees",
    "not, dislike, dislikes, reject, rejects",
    "bye, seeya, goodbye, wave, waves",
    "cool",
    "laugh",
};

constexpr std::string_view kMacroIds[] = {"/g1", "/g2", "/g3", "/g4", "/g5", "/g6", "/g7", "/g8"};

// Runs parallel to kMacroIds: id 1203 is "/g3" and id 1303 its text, so both lists need the same
// order and length.
constexpr std::string_view kMacroTexts[] = {
    "%1 waves hello to %2", "%1 likes %2",          "%1 agrees with %2", "%1 smiles at %2",
    "%1 frowns at %2",      "%1 disagrees with %2", "%1 dislikes %2",    "%1 waves good-bye to %2",
};

/** Strings with consecutive ids. */
struct StringRun {
  unsigned firstId;
  std::span<const std::string_view> strings;
};

constexpr StringRun kStringTable[] = {
    {kStringControlTypeName, kTypeNames}, {kStringFirstChatColor, kChatColors},
    {kStringFirstGestureId, kGestureIds}, {kStringFirstGestureKeywords, kGestureKeywords},
    {kStringFirstMacroId, kMacroIds},     {kStringFirstMacroText, kMacroTexts},
};

}  // namespace

std::optional<std::string_view> LoadResourceString(unsigned id) {
  for (const StringRun& run : kStringTable) {
    // The first test has to come first, because the unsigned subtraction would wrap round for a
    // smaller id. Id 305 gives index 5 in the colours; 312 gives 12, one past their end, and fits
    // no other run.
    if (id >= run.firstId && id - run.firstId < run.strings.size()) return run.strings[id - run.firstId];
  }
  return std::nullopt;
}

}  // namespace korvo
