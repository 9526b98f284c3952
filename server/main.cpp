/*
 * Turns the command line into Options, loads the catalog, then starts the server and polls it
 * until a stop is requested. Run hands each option with its value to Apply, and Serve does the
 * rest once all have been accepted. LoadCatalog comes before Server::Start, because the catalog
 * and the version address travel in the Options that Start consumes. The exit status is 0 after a
 * normal stop, 1 when loading or starting fails, and 2 for a mistake in the arguments.
 */
#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "server/server.h"
#include "server/wire/numbers.h"

namespace korvo::server {
namespace {

// Serve looks for a stop request between polls, so an idle server may take this long to notice
// one.
constexpr int kPollMilliseconds = 100;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;
// A crowd of bots is counted, and only its first few are named.
constexpr std::size_t kNamesListed = 10;

constexpr char kUsage[] = R"(Usage: korvo-server [--port N] [--listen ADDR] [--root DIR]

A small community server for Korvo. It keeps everything in memory.

  --port N       the UDP and TCP port (default %u); 0 picks a free one
  --listen ADDR  the IPv4 address to listen on (default 127.0.0.1); 0.0.0.0 for all
  --root DIR     serve the files of DIR over HTTP on the same port, and offer the
                 places, groups, bots and objects that DIR/%s lists
  --help         show this text
  --version      show the version
)";

int Complain(const std::string& message, int status) {
  std::fprintf(stderr, "korvo-server: %s\n", message.c_str());
  return status;
}

/** What is wrong with an option, or nothing. */
std::optional<std::string> Apply(const std::string& option, const char* value, Options& options) {
  // The name is checked before the value, so an unknown last argument is called unknown and not
  // short of a value.
  if (option != "--port" && option != "--listen" && option != "--root") {
    return "unknown argument '" + option + "' (try --help)";
  }
  // The value is the null pointer that ends argv when the option comes last.
  if (!value) return option + " needs a value";
  if (option == "--port") {
    const auto port = ParseNumber(value);
    // Checked before the cast below, which would quietly turn 70000 into 4464.
    if (!port || *port > std::numeric_limits<std::uint16_t>::max())
      return Format("'%s' is not a port", value);
    options.address.port = static_cast<std::uint16_t>(*port);
  } else if (option == "--listen") {
    const auto host = os::ParseHost(value);
    if (!host) return Format("'%s' is not an IPv4 address", value);
    options.address.host = *host;
  } else {
    if (!os::DirectoryExists(value)) return Format("'%s' is not a directory", value);
    // LoadCatalog appends the catalog's file name directly to this.
    options.root = os::AsDirectory(value);
  }
  return std::nullopt;
}

/** "2 places (Plaza, Garden)", or "no bot". */
template <typename Entry, typename Name>
std::string Listed(const std::vector<Entry>& entries, const char* kind, Name name) {
  if (entries.empty()) return Format("no %s", kind);
  std::string list = Format("%zu %s%s (", entries.size(), kind, entries.size() == 1 ? "" : "s");
  const std::size_t named = std::min(entries.size(), kNamesListed);
  for (std::size_t i = 0; i < named; ++i) list += (i == 0 ? "" : ", ") + name(entries[i]);
  // Twelve bots give "12 bots (", ten names and then ", ...)", so the count still tells the whole
  // number.
  if (named < entries.size()) list += ", ...";
  return list + ')';
}

/** What the catalog offers, in one line. */
std::string Summary(const std::string& path, const Catalog& catalog) {
  const std::string places = Listed(catalog.places, "place", [](const PlaceEntry& e) { return e.title; });
  const std::string groups = Listed(catalog.groups, "group", [](const GroupEntry& e) { return e.topic; });
  const std::string bots = Listed(catalog.bots, "bot", [](const BotEntry& e) { return e.nickname; });
  const std::string objects = Listed(catalog.objects, "object", [](const ObjectEntry& e) { return e.name; });
  return Format(
      "read %s: %s, %s, %s, %s; %s", path.c_str(), places.c_str(), groups.c_str(), bots.c_str(),
      objects.c_str(),
      catalog.opensUnlistedPlaces ? "other places open when asked for" : "other places are refused");
}

// Having no root or no catalog file is fine and leaves the default catalog. False means that the
// file is there but could not be read or parsed. Only then does `error` mean anything, as it is
// written to on the way to success too.
bool LoadCatalog(Options& options, std::string& error) {
  const std::string path = options.root + kCatalogFile;
  if (options.root.empty()) return true;
  if (!os::Stat(path)) {
    std::printf("korvo-server: %s has no %s: any place opens when asked for\n", options.root.c_str(),
                kCatalogFile);
    return true;
  }
  const std::optional<std::string> text = os::ReadFile(path);
  // Stands as the reason when the read fails, since ParseCatalog is not called then.
  error = "cannot be read";
  std::optional<Catalog> catalog = text ? ParseCatalog(*text, error) : std::nullopt;
  if (!catalog) {
    error = path + ": " + error;
    return false;
  }
  options.catalog = std::move(*catalog);
  std::printf("korvo-server: %s\n", Summary(path, options.catalog).c_str());
  // The version port shares the host given by --listen, so this must run after all options have
  // been applied.
  if (!options.catalog.versionNotice.empty())
    options.versionAddress = {options.address.host, kVersionServerPort};
  return true;
}

int Serve(Options options) {
  std::string error;
  if (!LoadCatalog(options, error)) return Complain(error, kFailed);
  std::fflush(stdout);  // What was read comes before a refusal of the port, which goes to standard error.
  os::CatchStopSignals();
  const std::unique_ptr<Server> server = Server::Start(std::move(options), error);
  if (!server) return Complain(error, kFailed);
  // The address comes from the server, as port 0 has become a real port by now.
  std::printf("korvo-server: listening on %s\n", os::AddressText(server->address()).c_str());
  // Output to a pipe or a file is buffered, and a program waiting there for this line would not
  // see it otherwise.
  std::fflush(stdout);

  while (!os::StopRequested()) server->Poll(kPollMilliseconds);
  // A UDP client would never notice by itself that the server has gone.
  server->community().DropAllSessions();
  // One more turn, without waiting, lets the connections write before the process ends.
  server->Poll();
  return 0;
}

// Steps through option and value pairs up to the null that ends the array. With "--port 80 --root"
// the second step finds a null value, and Apply reports it, so the loop never steps past the end.
int Run(char** arguments) {
  Options options;
  options.address.port = kDefaultPort;
  for (; *arguments; arguments += 2) {
    const std::string option = arguments[0];
    // printf returns a negative number on failure, so the status is 0 when the text was written
    // and 1 when not.
    if (option == "--help") return std::printf(kUsage, unsigned{kDefaultPort}, kCatalogFile) < 0;
    if (option == "--version") return std::printf("korvo-server %s\n", os::ProgramVersion()) < 0;
    if (const auto mistake = Apply(option, arguments[1], options)) return Complain(*mistake, kWrongUsage);
  }
  return Serve(std::move(options));
}

}  // namespace
}  // namespace korvo::server

int main(int, char** argv) { return korvo::server::Run(argv + 1); }
