#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/script.h"

namespace korvo::speech {

/** Lines on their way through the engine. A thread synthesises them in order, staying a few deliveries ahead
 *  of whoever takes the samples. */
class SpeechQueue {
 public:
  struct Line {
    std::string language;
    std::vector<Phrase> phrases;
  };

  /** `onSamples` is called on the thread whenever there is more to take. */
  explicit SpeechQueue(std::function<void()> onSamples);
  ~SpeechQueue();

  /** A line is dropped when the speech is already too far behind the chat to catch up. */
  void Add(Line line);
  std::optional<std::string> TakeSamples();
  /** Forgets every line and sample that has not been taken. */
  void Clear();
  bool IsEmpty() const;

 private:
  void Run();
  std::optional<Line> AwaitLine();
  bool PutSamples(std::string samples);

  const std::function<void()> onSamples_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Line> lines_;
  std::deque<std::string> samples_;
  bool lineUnderWay_ = false;  // cleared to break that line off
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace korvo::speech
