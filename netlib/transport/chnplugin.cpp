/*
 * Loads one external library, starts it through its `epclinit` entry, and lets each connection
 * pass its packets through the functions that the entry hands back. Selecting builds the shared
 * record and publishes it in the process-wide slot; opening a context takes a share of it, and
 * encoding and decoding then run through one common helper. Because each context holds its own
 * share, selecting another plug-in leaves existing connections on the one they began with.
 */
#include "netlib/transport/chnplugin.h"

#include <algorithm>
#include <vector>

#include "netlib/include/korvo/epplugin.h"
#include "netlib/transport/chnpack.h"
#include "platform/os/files.h"
#include "platform/os/library.h"
#include "platform/os/program.h"
#include "platform/os/signature.h"

namespace korvo {

// The function pointers lead into `library`, and `parameterList` points into `parameters`, so
// neither may change once Start has filled them. A function may stay null; callers test for that.
struct chnPlugIn {
  std::unique_ptr<os::Library> library;
  std::vector<std::string> parameters;  // the plug-in may keep pointers to these
  std::vector<const char*> parameterList;
  uint32_t handle = 0;
  EPOpenFunction epOpen = nullptr;
  EPCloseFunction epClose = nullptr;
  EPRecvFunction epRecv = nullptr;
  EPSendFunction epSend = nullptr;
};

namespace {

constexpr size_t kDirectoryParam = 0;
constexpr size_t kFileNameParam = 4;
constexpr int32_t kFunctionCount = 4;
// Output room for decoding and handshake replies, whose callers name no capacity.
constexpr size_t kLargeBuffer = 32768;

// An empty entry counts as absent: with three parameters, or an empty fifth, index 4 gives the
// fallback.
std::string ParameterOr(const std::vector<std::string>& parameters, size_t index,
                        const std::string& fallback) {
  return index < parameters.size() && !parameters[index].empty() ? parameters[index] : fallback;
}

// The name comes from a world file, so it must not lead out of the directory.
std::unique_ptr<os::Library> LoadVerified(const std::vector<std::string>& parameters) {
  const std::string name = ParameterOr(parameters, kFileNameParam, "cs32ep.dll");
  if (!os::IsPlainFileName(name)) return nullptr;
  const std::string directory =
      os::AsDirectory(ParameterOr(parameters, kDirectoryParam, os::HomeDirectory()));
  // The keys come from the home directory even when a parameter names another directory for the
  // library. Load gets the bytes that were verified, not the path.
  const auto image = os::TrustedKeys::Load(os::HomeDirectory()).ReadVerified(directory + name);
  return image ? os::Library::Load(*image) : nullptr;
}

std::shared_ptr<const chnPlugIn> Start(const std::vector<std::string>& parameters) {
  auto plugIn = std::make_shared<chnPlugIn>();
  plugIn->library = LoadVerified(parameters);
  auto* entry = plugIn->library ? plugIn->library->Find<decltype(epclinit)>("epclinit") : nullptr;
  if (entry == nullptr) return nullptr;

  // Copied before any pointer is taken: c_str() of the caller's strings would not outlive them.
  plugIn->parameters = parameters;
  for (const std::string& parameter : plugIn->parameters) plugIn->parameterList.push_back(parameter.c_str());
  plugIn->parameterList.push_back(nullptr);
  // A handle of 0 means refusal; the record is then dropped, library included.
  plugIn->handle = entry(kFunctionCount, plugIn->parameterList.data(), &plugIn->epOpen, &plugIn->epClose,
                         &plugIn->epRecv, &plugIn->epSend);
  return plugIn->handle != 0 ? plugIn : nullptr;
}

// Nothing when the function is missing or returns less than 0.
std::optional<std::string> Transform(EPSendFunction function, void* context, std::string_view packet,
                                     size_t capacity) {
  if (function == nullptr) return std::nullopt;
  std::string out(capacity, '\0');
  const int32_t length = function(context, AsBytes(packet).data(), static_cast<int32_t>(packet.size()),
                                  reinterpret_cast<uint8_t*>(out.data()), static_cast<int32_t>(capacity));
  if (length < 0) return std::nullopt;
  // The length is the plug-in's own claim, so it is capped: 200 reported for a capacity of 120
  // gives 120 bytes.
  out.resize(std::min(static_cast<size_t>(length), capacity));
  return out;
}

}  // namespace

void chnPlugInSelect(const chnSessionSettings& settings) {
  chnPlugInLasting.plugIn = settings.useExtProt ? Start(settings.extProtParams) : nullptr;
}

std::unique_ptr<chnPlugInContext> chnPlugInContext::Open() {
  const auto& plugIn = chnPlugInLasting.plugIn;
  void* context = plugIn && plugIn->epOpen ? plugIn->epOpen(plugIn->handle) : nullptr;
  return context != nullptr ? std::make_unique<chnPlugInContext>(plugIn, context) : nullptr;
}

chnPlugInContext::chnPlugInContext(std::shared_ptr<const chnPlugIn> plugIn, void* context)
    : plugIn_(std::move(plugIn)), context_(context) {}

chnPlugInContext::~chnPlugInContext() {
  if (plugIn_->epClose != nullptr) plugIn_->epClose(context_);
}

// A refusal and a length of 0 both come out empty here, whereas Decode keeps them apart.
std::string chnPlugInContext::Encode(std::string_view packet, size_t capacity) {
  return Transform(plugIn_->epSend, context_, packet, capacity).value_or("");
}

std::optional<std::string> chnPlugInContext::Decode(std::string_view packet) {
  return Transform(plugIn_->epRecv, context_, packet, kLargeBuffer);
}

// Asks for the reply by passing the send function a packet of length 0.
std::string chnPlugInContext::HandshakeReply() { return Encode({}, kLargeBuffer); }

}  // namespace korvo
