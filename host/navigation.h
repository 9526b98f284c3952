#pragma once

#include <string>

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

/** Whether the Viscape browser is the one to show this world. */
bool IsViscapeWorld(const std::string& url);

/** `pageUrl` is the address of the world file that the page shows. */
Navigation PlanNavigation(const std::string& pageUrl, const std::string& url, const std::string& target);

}  // namespace korvo::host
