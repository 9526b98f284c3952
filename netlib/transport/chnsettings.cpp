#include "netlib/transport/chnsettings.h"

#include <limits>
#include <string_view>

#include "netlib/transport/chnconfig.h"
#include "netlib/transport/chnhttp.h"
#include "netlib/transport/chnsession.h"

namespace korvo {
namespace {

constexpr size_t kMaxProxyHost = 255;
constexpr int32_t kMaxExtProtParams = 255;

chnConfig& Config() {
  static auto& config = *new chnConfig;  // outlives hosts that stop the library from a static destructor
  return config;
}

}  // namespace

const chnConfig& chnsessConfig() { return Config(); }

void chnsessLibInit(const char* directory, uint32_t clientType) {
  chnConfig& config = Config();
  config.clientType = clientType;
  config.session.proxyHost.clear();
  if (directory != nullptr && config.clientId.empty()) config.clientId = chnsessLoadClientId(directory);
}

void chnsessLibExit() {
  int32_t cursor = 0;
  while (const CSHandle session = chnsessGetTable().Next(cursor)) chnsessGetTable().Free(session);
}

void chnSockStartup() {}
void chnSockCleanup() {}

void chnsessSetProxy(const char* host, int32_t port) {
  if (host != nullptr) Config().session.proxyHost = std::string_view(host).substr(0, kMaxProxyHost);
  Config().session.proxyPort = port;
}

void chnsessSetDirectTcp(bool on) { Config().session.directTcp = on; }
void chnsessSetCsProxy(bool on) { Config().session.csProxy = on; }
void chnsessSetHttpProxy(bool on) { Config().session.httpProxy = on; }
void chnsessSetExtProtUse(bool on) { Config().session.useExtProt = on; }
void chnsessSetLocalAddress(uint32_t address) { Config().binding.host = address; }
void chnsessSetMaxNeighboursPP(uint8_t count) { Config().maxNeighboursPP = count; }
void chnsessSetMaxDisappearsPP(uint8_t count) { Config().maxDisappearsPP = count; }

void chnsessSetPortRange(int32_t low, int32_t high) {
  const bool valid = low >= 1 && high >= low && high <= std::numeric_limits<uint16_t>::max();
  Config().binding.lowPort = static_cast<uint16_t>(valid ? low : 0);
  Config().binding.highPort = static_cast<uint16_t>(valid ? high : 0);
}

void chnsessSetExtProtParam(int32_t index, const char* text) {
  if (index < 0 || index >= kMaxExtProtParams) return;
  std::vector<std::string>& params = Config().session.extProtParams;
  params.resize(static_cast<size_t>(index) + 1);
  params.back() = text != nullptr ? text : "";
  if (index == 0 && !params.back().empty()) Config().offerDirectory = params.back();
}

int32_t chnHttpGetVersion() { return kTunnelVersion; }
void chnHttpSetVersion(int32_t) {}

}  // namespace korvo
