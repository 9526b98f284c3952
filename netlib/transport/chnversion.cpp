#include "netlib/transport/chnversion.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "netlib/transport/chnsession.h"
#include "netlib/transport/chnsettings.h"
#include "platform/os/clock.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr const char* kServerVariable = "KORVO_VERSION_SERVER";
constexpr const char* kDefaultServer = "version.korvo.invalid";
constexpr uint16_t kDefaultPort = 9876;

struct VersionQuery {
  bool armed = true;
  uint32_t versionNumber = 0;
  uint32_t stamp = 0;
  std::optional<os::BackgroundLookup> lookup;
  uint16_t port = 0;
  std::optional<os::Address> sentTo;
};

VersionQuery& Query() {
  static auto& query = *new VersionQuery;
  return query;
}

void StartLookup(VersionQuery& query) {
  const char* setting = std::getenv(kServerVariable);
  const auto hostAndPort = Split(setting != nullptr ? setting : kDefaultServer, ':');
  query.port = hostAndPort.size() > 1 ? static_cast<uint16_t>(LeadingInt(hostAndPort[1])) : kDefaultPort;
  query.lookup.emplace(std::string(hostAndPort[0]));
}

void chibuildVersionQuery(chnsessSession& session, VersionQuery& query, uint32_t host) {
  query.stamp = static_cast<uint32_t>(os::NowUnixSeconds());
  query.sentTo = {host, query.port};
  PacketWriter out(PKT_VERSION_QUERY);
  out.u32(query.stamp).u32(chnsessConfig().clientType << kClientTypeShift).u32(query.versionNumber);
  chnsessSendQueued(session, {out.take(), *query.sentTo});
}

}  // namespace

int32_t chibuildSetVersionQuery(uint32_t enable) {
  VersionQuery& query = Query();
  query.armed = enable != 0;
  if (!query.armed) {
    query.lookup.reset();
    query.stamp = 0;
  }
  return enable == 0;
}

void chibuildSetVersionNumber(uint32_t version) { Query().versionNumber = version; }

void chnVersionQueryStart(chnsessSession& session) {
  if (std::exchange(Query().armed, false)) StartLookup(Query());
  session.awaitsVersionStamp = true;
  chnVersionQueryPoll(session);
}

void chnVersionQueryPoll(chnsessSession& session) {
  VersionQuery& query = Query();
  if (query.lookup) {
    const auto found = query.lookup->Result();
    if (!found) return;
    query.lookup.reset();
    if (found->error == os::LookupError::kNone) chibuildVersionQuery(session, query, found->host);
  }
  session.versionStamp = query.stamp;
  session.awaitsVersionStamp = false;
}

bool chnIsVersionServer(os::Address address) { return Query().sentTo == address; }

}  // namespace korvo
