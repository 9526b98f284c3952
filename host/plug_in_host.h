#pragma once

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

  /** Downloads a URL in the background and hands the control the outcome. The first is the page's world. */
  void Fetch(const std::string& url);

 private:
  struct Download {
    std::string url;
    std::string file;  // the worker's until it has posted its end; empty after a failure
    std::jthread worker;
  };

  void OnGetUrl(const std::string& url, const char* target);
  void OnStatus(const std::string& text);
  void OnDownloadEnded(const Download* ended);

  ControlSite& page_;
  COleDispatchDriver control_;
  std::list<Download> downloads_;
};

}  // namespace korvo::host
