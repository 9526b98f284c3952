#pragma once

namespace korvo {

class CWnd;

/** Counts one message box or invitation as open for as long as it lives. Boxes that step away from each
 *  other start again at their own place once none is open. */
class BoxCascade {
 public:
  BoxCascade();
  ~BoxCascade();
  BoxCascade(const BoxCascade&) = delete;
  BoxCascade& operator=(const BoxCascade&) = delete;

  /** Leaves the first box where it is, and puts each later one a little right of and below the last. */
  void Place(CWnd& box);

  /** Whether a message box or invitation is open. */
  static bool AnyOpen();
};

}  // namespace korvo
