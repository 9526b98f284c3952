#pragma once

#include <deque>

namespace korvo {

/** Worlds and other members fill the bridges' queues, and nothing says that they are ever emptied. */
inline constexpr std::size_t kMostQueued = 1000;

/** Appends an item. In a full queue the oldest makes way. */
template <class Item>
void Enqueue(std::deque<Item>& queue, Item item) {
  if (queue.size() >= kMostQueued) queue.pop_front();
  queue.push_back(std::move(item));
}

}  // namespace korvo
