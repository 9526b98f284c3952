// The external-protocol plug-in (korvo/epplugin.h), which is process-wide.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "netlib/transport/chnconfig.h"

namespace korvo {

/** Takes the plug-in out of use, then loads it if the settings ask for it and its signature is good. */
void chnPlugInSelect(const chnSessionSettings& settings);

struct chnPlugIn;

/** The plug-in in use, process-wide, empty when there is none. It is never destroyed, so that a connection
 *  may still close its context from a static destructor, and it is made before any code runs, so that the
 *  look at it that every packet takes costs no check of its construction. */
union chnLastingPlugIn {
  constexpr chnLastingPlugIn() : plugIn() {}
  ~chnLastingPlugIn() {}

  std::shared_ptr<const chnPlugIn> plugIn;
};
constinit inline chnLastingPlugIn chnPlugInLasting;

inline bool chnPlugInInUse() { return chnPlugInLasting.plugIn != nullptr; }

/** One connection's state inside the plug-in. It keeps the plug-in loaded. */
class chnPlugInContext {
 public:
  /** Null when no plug-in is in use, or it gives no context. */
  static std::unique_ptr<chnPlugInContext> Open();

  chnPlugInContext(std::shared_ptr<const chnPlugIn> plugIn, void* context);
  chnPlugInContext(const chnPlugInContext&) = delete;
  chnPlugInContext& operator=(const chnPlugInContext&) = delete;
  ~chnPlugInContext();

  /** Empty when the plug-in swallows the packet. */
  std::string Encode(std::string_view packet, size_t capacity);

  /** Nothing when the plug-in drops the packet; empty when it wants its HandshakeReply sent. */
  std::optional<std::string> Decode(std::string_view packet);

  std::string HandshakeReply();

 private:
  std::shared_ptr<const chnPlugIn> plugIn_;
  void* context_;
};

}  // namespace korvo
