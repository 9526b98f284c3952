// The library-wide settings as the layer itself reads them; chnsettings.h sets them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvo {

/** What a session copies when it is created. */
struct chnSessionSettings {
  std::string proxyHost;
  int32_t proxyPort = 0;
  bool directTcp = false;
  bool csProxy = false;
  bool httpProxy = false;
  bool useExtProt = false;
  std::vector<std::string> extProtParams;
};

/** Where new sockets bind. Ports 0 to 0 mean any. */
struct chnLocalBinding {
  uint32_t host = 0;
  uint16_t lowPort = 0;
  uint16_t highPort = 0;
};

struct chnConfig {
  uint32_t clientType = 0;
  std::string clientId;  // empty until loaded
  chnSessionSettings session;
  chnLocalBinding binding;
  std::string offerDirectory;  // empty: no files are offered
  uint8_t maxNeighboursPP = 6;
  uint8_t maxDisappearsPP = 0;
};

const chnConfig& chnsessConfig();

/** The client id in the directory's "csinit.dat", which is made if it is missing. Eight zero bytes when the
 *  file is damaged; empty when it can be neither read nor made. */
std::string chnsessLoadClientId(const std::string& directory);

}  // namespace korvo
