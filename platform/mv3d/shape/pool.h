#pragma once

#include <map>
#include <memory>
#include <vector>

namespace korvo::mv3d {

/** Hands out one object for equal descriptions, for as long as anyone holds it. A crowd repeats a few shapes
 * and materials many times, and what is the same object is drawn in one go. */
template <class T>
class Pool {
 public:
  template <class Make>
  std::shared_ptr<const T> Get(const std::vector<float>& description, Make make) {
    if (objects_.size() >= sweepAt_) {
      std::erase_if(objects_, [](const auto& entry) { return entry.second.expired(); });
      sweepAt_ = kFewest + 2 * objects_.size();
    }
    std::weak_ptr<const T>& known = objects_[description];
    std::shared_ptr<const T> object = known.lock();
    if (!object) known = object = make();
    return object;
  }

 private:
  static constexpr std::size_t kFewest = 64;

  std::map<std::vector<float>, std::weak_ptr<const T>> objects_;
  std::size_t sweepAt_ = kFewest;
};

}  // namespace korvo::mv3d
