// The application object's life, and where its files are.

#include "control/app/app.h"

#include <cstdlib>

#include "control/app/install_directory.h"
#include "control/app/languages.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "control/app/trace_log.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/registry.h"
#include "platform/os/strings.h"
#include "platform/sound/wav_player.h"
#include "platform/win/dialog.h"
#include "platform/win/drawing.h"
#include "platform/win/text.h"

namespace korvo {
namespace {

constexpr std::string_view kProfileFile = "mvpro.ini";
constexpr std::string_view kInstallKey =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Mirovan)";
constexpr std::string_view kInternetKey =
    R"(HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Internet Settings)";
// A value of 259 bytes still counts; one of 260 is treated as absent, so GetInstallPath and
// GetBrowserProxy go on to their fallbacks.
constexpr size_t kLongestRegistryValue = 259;

/** Empty when the value is absent or too long. */
std::string RegistryValue(std::string_view key, std::string_view name) {
  const std::string value = os::Registry().GetValue(key, name).value_or("");
  return value.size() <= kLongestRegistryValue ? value : "";
}

/** Where this desktop's browsers look for their proxy: a URL, of which we want only the host and the port. */
std::string ProxyOfEnvironment() {
  const char* variable = std::getenv("http_proxy");
  const std::string_view url = TrimRight(variable == nullptr ? "" : variable, "/");
  // Without a slash or an at sign, find_last_of gives npos, and npos + 1 wraps to 0, so a bare
  // host:port is kept whole. From "me@proxy:8080/" the result is "proxy:8080"; the trailing slash
  // has to go first, or nothing would be left after it.
  return std::string(url.substr(url.find_last_of("/@") + 1));
}

void TellWindowsTheLanguage(const CKorvoSettings& settings) {
  SetCodePage(LanguageOf(settings.GetInt("[User]languageId")).codePage);
  StockTexts& texts = GetStockTexts();
  // The layer's own boxes tell of something that went wrong: a refused entry, a link that cannot be shown.
  settings.GetString("[DialogTitles]error", texts.title);
  settings.GetString("[ButtonTitles]ok", texts.ok);
  settings.GetString("[ButtonTitles]cancel", texts.cancel);
  settings.GetString("[DialogString]enterInteger", texts.enterInteger);
  settings.GetString("[DialogString]textCut", texts.textCut);
  settings.GetString("[DialogTitles]font", texts.fontTitle);
  settings.GetString("[DialogString]fontBold", texts.bold);
  settings.GetString("[DialogString]fontItalic", texts.italic);
}

}  // namespace

CKorvoApp& TheApp() {
  static CKorvoApp app;
  return app;
}

CKorvoApp::CKorvoApp()
    : fonts_{std::make_unique<CFont>(), std::make_unique<CFont>()}, trace_(std::make_unique<TraceLog>()) {}

// Defined here because the header only forward-declares CFont, CKorvoSettings and TraceLog, and
// unique_ptr needs the complete types to delete them.
CKorvoApp::~CKorvoApp() = default;

bool CKorvoApp::InitInstance() {
  // Having no store switches the log off, and lets the first InitApp tell a program start from a
  // page reload.
  SetSettings(nullptr);
  refusedNickname_.clear();
  return true;
}

int CKorvoApp::ExitInstance() {
  TraceMessage("CKorvoApp::ExitInstance()\n");
  trace_->Close();
  sound::StopWav();
  return 0;
}

void CKorvoApp::InitApp() {
  TraceMessage("CKorvoApp::InitApp()\n");
  const std::string installDirectory = GetInstallPath();
  InstallShippedFiles(installDirectory);
  SetProfileName("");
  if (!os::FileExists(profileName_)) MigrateOldSettings(profileName_);

  auto settings = std::make_unique<CKorvoSettings>(/*full=*/true);
  settings->Store("[User]localDirectory", installDirectory, /*write=*/true);
  // The flag carries a place over a reload of the page, never over a restart of the program.
  if (settings_ == nullptr) settings->StoreInt("[Server]uselastscene", 0, /*write=*/true);
  // The null test above must come before this call, which fills settings_. The log, fonts and
  // sounds come after it, as they depend on the new store.
  SetSettings(std::move(settings));

  OpenTraceLog();
  CreateAppFonts();
  InitialiseSoundFiles();
  layout_ = nullptr;
}

std::string CKorvoApp::GetInstallPath() const {
  const std::string registered = RegistryValue(kInstallKey, "Path");
  return registered.empty() ? os::HomeDirectory() : os::AsDirectory(registered);
}

void CKorvoApp::SetProfileName(std::string_view name) {
  profileName_ = GetInstallPath().append(name.empty() ? kProfileFile : name);
}

// Takes ownership and destroys the previous store, so pointers from an earlier GetSettings call
// must not be used afterwards. Null is allowed: it turns tracing off and leaves the code page and
// the stock texts as they were.
void CKorvoApp::SetSettings(std::unique_ptr<CKorvoSettings> settings) {
  settings_ = std::move(settings);
  PublishTraceSettings();
  if (settings_) TellWindowsTheLanguage(*settings_);
}

void CKorvoApp::OpenTraceLog() { trace_->Restart(); }

bool CKorvoApp::IsTracing() const { return trace_->IsEnabled(); }

void CKorvoApp::WriteTrace(const char* text) { trace_->Write(text); }

void CKorvoApp::PublishTraceSettings() {
  if (settings_) {
    // A missing key reads as -1, so the trace needs a value above zero.
    trace_->Configure(settings_->GetInt(TraceLog::kEnableKey) > 0,
                      settings_->GetString(TraceLog::kDirectoryKey));
  } else {
    trace_->Configure(false, "");
  }
}

bool CKorvoApp::IsDBCSEnabled() { return IsDoubleByteCodePage(); }

std::string CKorvoApp::GetBrowserProxy() {
  std::string proxies = RegistryValue(kInternetKey, "ProxyServer");
  if (proxies.empty()) return ProxyOfEnvironment();
  if (!Contains(proxies, "=")) return proxies;

  constexpr std::string_view kHttpEntry = "http=";
  const size_t entry = proxies.find(kHttpEntry);
  // A per-protocol list without an HTTP entry, such as "ftp=c:21", gives no proxy; the environment
  // is not consulted then.
  if (entry == std::string::npos) return "";
  const size_t begin = entry + kHttpEntry.size();
  // For "http=a:80;https=b:81", begin is 5 and the semicolon is at 9, so the 4 characters "a:80"
  // are returned. Without a semicolon the count is npos - begin, which substr cuts off at the end
  // of the text.
  return proxies.substr(begin, proxies.find(';', begin) - begin);
}

}  // namespace korvo
