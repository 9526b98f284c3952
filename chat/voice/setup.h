#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/web/setup_control.h"
#include "platform/win/wnd.h"

namespace korvo {

/** Where a download server keeps the speech packages and "ftp.inf". */
inline constexpr const char* kSetupFeedDirectory = "pub/setupfeed/43";

/** The notification code of an event. A control numbers its own from 100. */
constexpr UINT SetupCode(web::SetupEvent event) { return 100 + static_cast<UINT>(event); }

struct SetupNotification : NMHDR {
  std::uint64_t value = 0;
};

/** The setup control as a child window, which sends its events to its parent as notifications. */
class CveltrexSetup : public CWnd, public web::SetupControl {
 public:
  static constexpr UINT kId = 366;

  CveltrexSetup();

  bool Create(CWnd* parent);

  /** The locations "com" and "de" stand for the servers that "[Download]com" and "[Download]de" name. */
  void ConnectTo(const std::string& location);

  /** What the user is told of the last failure when it lies with the download or the software itself: a file
   *  that did not arrive whole, its signature or its entry point. Empty for any other. */
  std::string GetFailureText() const;
  /** Traces the last failure as the failure of `function` with `file`. */
  void TraceFailure(std::string_view function, const std::string& file) const;

 private:
  void Notify(web::SetupEvent event, std::uint64_t value);
  void OnDestroy() { EnableTransfer(false); }
};

}  // namespace korvo
