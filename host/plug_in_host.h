#pragma once

#include <functional>
#include <list>
#include <string>
#include <thread>

#include "control/ole_control.h"

namespace korvo::host {

/** Stands between the page and the control as a browser plug-in does: the process is in plug-in mode for as
 *  long as it lives, and it downloads, opens documents and shows status texts for the control. */
class PlugInHost : public CWnd {
 public:
  PlugInHost(ControlSite& page, IDispatch& control);
  /** Shuts the control down, and abandons the downloads. */
  ~PlugInHost() override;

  /** Downloads the page's world file and hands the control the outcome, good or bad. Then calls `delivered`.
   */
  void FetchWorld(const std::string& url, std::function<void()> delivered);

 private:
  struct Download {
    std::string url;
    std::string file;  // the worker's until it has posted its end; empty after a failure
    std::jthread worker;
  };

  void Fetch(const std::string& url);
  void OnGetUrl(const std::string& url, const char* target);
  void OnStatus(const std::string& text);
  void OnDownloadEnded(const Download* ended);

  ControlSite& page_;
  COleDispatchDriver control_;
  std::function<void()> worldDelivered_;
  std::list<Download> downloads_;
};

}  // namespace korvo::host
