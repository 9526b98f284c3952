/*
 * Classifies a link by its ending where that is enough, and otherwise by downloading the page and
 * scanning its lines. The constructor settles the easy cases at once; for the rest it creates a
 * message window and starts a loader, whose result reaches OnUrlLoaded. A page that embeds a file
 * causes one more download, and the search goes no deeper. A loader that is still set means that
 * the answer is pending, which is what Conclude tests.
 */
#include "session/anchor_check.h"

#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "session/names.h"

namespace korvo {
namespace {

constexpr auto npos = std::string_view::npos;

constexpr std::pair<std::string_view, LinkType> kEndings[] = {
    {".wrl", kLinkVrmlWorld},       {".wrl.gz", kLinkVrmlWorld},           {".vrml", kLinkVrmlWorld},
    {".vrml.gz", kLinkVrmlWorld},   {kWorldFileExtension, kLinkWorldFile}, {".svr", kLinkViscapeWorld},
    {"wrl.htm", kLinkUnclassified}, {"world.htm", kLinkUnclassified},
};

// "space.wrl" is a VRML world and "index.htm" a document, but "space.wrl.htm" stays unclassified,
// which makes the constructor download it.
LinkType TypeByEnding(std::string_view url) {
  for (const auto& [ending, type] : kEndings) {
    if (EndsWithNoCase(url, ending)) return type;
  }
  return kLinkDocument;
}

bool Holds(std::string_view text, std::string_view part) { return FindNoCase(text, part) != npos; }

/** What stands between the first `opening` and the first `closing` of a line; empty unless in that order. */
std::string_view Between(std::string_view line, std::string_view opening, std::string_view closing) {
  const std::size_t start = FindNoCase(line, opening);
  const std::size_t end = FindNoCase(line, closing);
  // The closing mark must not overlap the opening one: in value="> it is found at 6, before the
  // opening ends at 7, and the second substr would throw.
  if (start == npos || end == npos || end < start + opening.size()) return {};
  return line.substr(0, end).substr(start + opening.size());
}

bool HoldsMarker(std::string_view line) {
  return Holds(line, "<!-- veltrex mvpro -->") || Holds(line, "<!-- veltrex mirovan -->");
}

/** From <frame src="space.wrl" name="world">, the URL of that file beside the page. */
std::string EmbeddedUrl(std::string_view line, const std::string& pageUrl) {
  if (!Holds(line, "name=\"world\"")) return {};
  // Blanks go first, because the one before name= would otherwise shield the closing quote. The
  // src attribute has to stand before name on the same line.
  const std::string_view source = Trim(Trim(Between(line, "src=", "name=")), "\"'");
  const std::string_view directory = os::DirectoryOf(pageUrl);
  if (source.empty() || directory.size() <= 1) return {};
  return std::string(directory).append(source);
}

/** From <param name=world value="...">, the value. */
std::string_view ParameterValue(std::string_view line, const std::string& name) {
  return Holds(line, "name=" + name) ? Between(line, "value=\"", "\">") : std::string_view();
}

}  // namespace

CKorvoAnchorCheck::CKorvoAnchorCheck(const std::string& link, CWnd* parent) : url_(link) {
  TraceMessage("CKorvoAnchorCheck::CKorvoAnchorCheck (url=%s)\n", link.c_str());
  if (Holds(link, "javascript:") || Holds(link, "mailto:")) {
    type_ = kLinkDocument;
    return;
  }
  const std::string address(Trim(BeforeFirstBlank(link)));
  // "Space.wrl Main" gives the URL "space.wrl" and the target "main"; the type test and the
  // download below use the address in its own case.
  if (Contains(link, " ")) {
    url_ = ToLower(address);
    target_ = ToLower(Trim(AfterFirstBlank(link)));
  }
  // No loader exists here, so Conclude reports the unclassified type as final.
  if (address.empty()) return;

  type_ = TypeByEnding(address);
  if (type_ != kLinkUnclassified) {
    TraceType();
    return;
  }
  // The handler and the window must be there before the download starts, since the loader is given
  // the window's handle to report to.
  On(WM_KORVO_URL_LOADED, &CKorvoAnchorCheck::OnUrlLoaded);
  if (!CreateMessageWindow(parent)) AfxThrowResourceException();
  StartDownload(pageLoader_, address);
}

bool CKorvoAnchorCheck::Conclude() {
  if (!pageLoader_ && !secondLoader_) return true;
  if (os::NowTicks() < deadline_) return false;
  // With both loaders cleared, a result that still arrives matches neither and OnUrlLoaded ignores
  // it, so the failure stands.
  pageLoader_ = nullptr;
  secondLoader_ = nullptr;
  type_ = kLinkFailed;
  return true;
}

void CKorvoAnchorCheck::StartDownload(ComPtr<CKorvoUrlLoader>& loader, const std::string& url) {
  loader = MakeObject<CKorvoUrlLoader>(url, GetSafeHwnd());
  loader->Go();
}

void CKorvoAnchorCheck::OnUrlLoaded(WPARAM, CKorvoUrlLoader* loader) {
  const bool isPage = loader == pageLoader_.get();
  // The null test matters: a null loader would equal an empty pageLoader_ and pass for the page.
  if (loader == nullptr || (!isPage && loader != secondLoader_.get())) return;
  TraceMessage("CKorvoAnchorCheck::OnUrlLoaded( url=%s, file=%s\n", loader->GetUrl().c_str(),
               loader->GetFile().c_str());
  (isPage ? pageLoader_ : secondLoader_) = nullptr;

  if (loader->GetStatus() == CKorvoUrlLoader::kFailed) type_ = kLinkFailed;
  if (loader->GetStatus() == CKorvoUrlLoader::kLoaded) {
    const std::string embedded = ScanFile(loader->GetFile(), loader->GetUrl());
    if (isPage && !embedded.empty()) return StartDownload(secondLoader_, embedded);
    // Only a scan that found nothing gets here unclassified; a type that ScanFile set, kLinkFailed
    // included, is kept.
    if (type_ == kLinkUnclassified) type_ = isPage ? kLinkDocument : kLinkNoWorld;
  }
  if (!isPage || loader->GetStatus() == CKorvoUrlLoader::kLoaded) TraceType();
}

std::string CKorvoAnchorCheck::ScanFile(const std::string& file, const std::string& pageUrl) {
  const std::optional<std::string> text = os::ReadFile(file);
  if (!text) {
    TraceMessage("CKorvoAnchorCheck::ScanFile() cannot open %s: %s\n", file.c_str(),
                 os::FileExists(file) ? "unreadable" : "no such file");
    type_ = kLinkFailed;
    return {};
  }
  for (const std::string_view line : SplitLines(*text)) {
    if (HoldsMarker(line)) {
      type_ = kLinkWorldFile;
      break;
    }
    if (std::string embedded = EmbeddedUrl(line, pageUrl); !embedded.empty()) return embedded;
    // World and scene may come in either order, on different lines. Whichever is found second ends
    // the scan; a scene without a world leaves the type as it was.
    if (const std::string_view world = ParameterValue(line, "world"); !world.empty()) {
      url_ = world;
      type_ = kLinkWorldPage;
      if (!scene_.empty()) break;
    }
    if (const std::string_view scene = ParameterValue(line, "scene"); !scene.empty()) {
      scene_ = scene;
      if (type_ == kLinkWorldPage) break;
    }
  }
  return {};
}

void CKorvoAnchorCheck::TraceType() const {
  TraceMessage("CKorvoAnchorCheck::CKorvoAnchorCheck found. Type = %d)\n", type_);
}

}  // namespace korvo
