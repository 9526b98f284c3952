/*
 * Passes lines to a synthesis thread and its samples back, through two bounded queues under one
 * mutex. Run takes a line from AwaitLine, and the engine hands its samples to PutSamples, which
 * blocks while the sample queue is full. Clearing `lineUnderWay_` makes PutSamples return false,
 * which stops the line. Both waits share one condition variable.
 */
#include "platform/speech/speech_queue.h"

#include <utility>

#include "platform/speech/engine.h"

namespace korvo::speech {
namespace {

constexpr size_t kMostWaitingLines = 256;
constexpr size_t kMostWaitingDeliveries = 8;

template <class Item>
Item PopFront(std::deque<Item>& queue) {
  Item item = std::move(queue.front());
  queue.pop_front();
  return item;
}

}  // namespace

SpeechQueue::SpeechQueue(std::function<void()> onSamples)
    : onSamples_(std::move(onSamples)), thread_([this] { Run(); }) {}

SpeechQueue::~SpeechQueue() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  // `ending_` must be set first: Clear wakes the thread from either wait, and it then has to find
  // the flag in AwaitLine, or the join would not return.
  Clear();
  thread_.join();
}

void SpeechQueue::Add(Line line) {
  const std::lock_guard lock(mutex_);
  if (lines_.size() < kMostWaitingLines) lines_.push_back(std::move(line));
  changed_.notify_all();
}

std::optional<std::string> SpeechQueue::TakeSamples() {
  const std::lock_guard lock(mutex_);
  if (samples_.empty()) return std::nullopt;
  changed_.notify_all();
  return PopFront(samples_);
}

void SpeechQueue::Clear() {
  const std::lock_guard lock(mutex_);
  lines_.clear();
  samples_.clear();
  lineUnderWay_ = false;
  changed_.notify_all();
}

bool SpeechQueue::IsEmpty() const {
  const std::lock_guard lock(mutex_);
  return lines_.empty() && !lineUnderWay_ && samples_.empty();
}

void SpeechQueue::Run() {
  const SampleSink sink = [this](std::string samples) { return PutSamples(std::move(samples)); };
  while (const std::optional<Line> line = AwaitLine()) {
    for (const Phrase& phrase : line->phrases) {
      if (!Synthesize(line->language, phrase, sink)) break;
    }
  }
}

std::optional<SpeechQueue::Line> SpeechQueue::AwaitLine() {
  std::unique_lock lock(mutex_);
  lineUnderWay_ = false;
  changed_.wait(lock, [this] { return ending_ || !lines_.empty(); });
  if (ending_) return std::nullopt;
  // Set under the same lock as the removal, so IsEmpty can't miss a line that has just left the
  // queue.
  lineUnderWay_ = true;
  return PopFront(lines_);
}

bool SpeechQueue::PutSamples(std::string samples) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !lineUnderWay_ || samples_.size() < kMostWaitingDeliveries; });
  // An empty delivery is not queued; it just learns whether to go on.
  if (!lineUnderWay_ || samples.empty()) return lineUnderWay_;
  samples_.push_back(std::move(samples));
  // The callback may call TakeSamples, which locks this same mutex.
  lock.unlock();
  onSamples_();
  return true;
}

}  // namespace korvo::speech
