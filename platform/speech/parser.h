#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo::speech {

/** Prepares the lines of a right-to-left world for an engine that knows no Hebrew: cuts them into sentences,
 *  and spells Hebrew words by their sound. Speech commands keep their effect from chunk to chunk. */
class Parser {
 public:
  static constexpr int kFastestSpeed = 9;
  /** No chunk has this many bytes. */
  static constexpr size_t kChunkLimit = 10240;

  /** From 0 to `kFastestSpeed`. The slower, the longer the pause between sentences. */
  void SetSpeed(int speed);

  void StartParse(std::string_view text);
  /** Nothing once the text is used up. */
  std::optional<std::string> NextChunk();
  void StopParse();

 private:
  std::string TakeSentence();

  int speed_ = kFastestSpeed;
  std::string rest_;
  std::string voiceCommands_;
};

}  // namespace korvo::speech
