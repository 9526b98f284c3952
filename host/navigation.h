#pragma once

#include <string>

#include "platform/os/clock.h"

namespace korvo::host {

/** What the page does about a document that the control wants shown. */
struct Navigation {
  enum class Kind {
    kNothing,   // a script, which the page never runs
    kRefused,   // a file of the user's, outside our folders and the world's own
    kWorld,     // the page loads another world
    kViscape,   // the 3D view shows a Viscape world
    kDocument,  // for the user's web browser
  };

  Kind kind;
  std::string url;  // absolute
};

/** Lets documents through to the user's web browser: as many at once as a page has frames, and then one
 *  every two seconds. A world or a member that asks for them by the thousand would otherwise bury the desktop
 *  in browser windows, which is why browsers block such pop-ups too. */
class DocumentGate {
 public:
  static constexpr int kBurst = 8;
  static constexpr os::Ticks kRefillTicks = 2 * os::kTicksPerSecond;

  /** True, and counted, when one more document may open now. */
  bool MayOpen();

 private:
  int allowed_ = kBurst;
  os::Ticks since_ = os::NowTicks();  // of the last refill
};

/** Whether the Viscape browser is the one to show this world. */
bool IsViscapeWorld(const std::string& url);

/** `pageUrl` is the address of the world file that the page shows. */
Navigation PlanNavigation(const std::string& pageUrl, const std::string& url, const std::string& target);

}  // namespace korvo::host
