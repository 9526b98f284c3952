#pragma once

namespace korvo {

/** Holds the library's one lock, which a thread may take again while it holds it. When the outermost holder
 * ends, deleted objects are freed. */
class chiLock {
 public:
  chiLock();
  ~chiLock();
  chiLock(const chiLock&) = delete;
  chiLock& operator=(const chiLock&) = delete;
};

}  // namespace korvo
