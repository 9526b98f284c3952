/*
 * Downloads up to two index files, turns their lines into items and shows these as rows. The timer
 * drives it: a tick starts the downloads once the parameters are read, OnUrlLoaded fills `items_`,
 * and a later tick makes the rows. When both loaders are gone, the tick that finds this adds the
 * last rows and ends the timer.
 */
#include "ui/lists/help_list.h"

#include <algorithm>
#include <cerrno>

#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/web/download.h"
#include "session/object_list.h"
#include "ui/lists/popup_menus.h"

namespace korvo {
namespace {

constexpr int kTickPeriod = 5;

/** A plug-in host answers a "file:" URL with the file itself, which is not ours to delete. */
bool IsPrivateCopy(const std::string& file) {
  const std::vector<web::CacheEntry> cache = web::CacheEntries();
  return std::any_of(cache.begin(), cache.end(), [&file](const auto& entry) { return entry.file == file; });
}

}  // namespace

CKorvoUIHelpList::CKorvoUIHelpList(CWnd* parent)
    : CKorvoUIList(parent, kListHelp, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER),
      indexImage_(helper_.AddBitmap("row_help")),
      directoryImage_(helper_.AddBitmap("row_help_directory")) {
  On(WM_KORVO_TICK, &CKorvoUIHelpList::OnTick);
  On(WM_KORVO_URL_LOADED, &CKorvoUIHelpList::OnUrlLoaded);
  OnReflected(NM_CLICK, &CKorvoUIHelpList::OnClick);
  InsertColumn(Settings().GetString("[CommonString]headerHelpName"));
  // Offline no timer client is registered, and the downloads start from a tick.
  if (Settings().GetInt("[MultiUser]offline") == 0) timerClient_ = model_.AddTimerClient(this, kTickPeriod);
}

CKorvoUIHelpList::~CKorvoUIHelpList() { StopTicking(); }

void CKorvoUIHelpList::StopTicking() {
  // The exchange clears the pointer before the call, so StopTicking can run from the last tick and
  // again from the destructor.
  if (timerClient_ != nullptr) model_.RemoveTimerClient(std::exchange(timerClient_, nullptr));
}

void CKorvoUIHelpList::OnTick() {
  if (!requested_ && model_.GetControl().AreParamsRead()) RequestIndexes();
  // The row count marks where to go on: with 3 rows and 5 items, items 3 and 4 are added. This
  // needs rows to be appended in order and `items_` never to shrink.
  for (auto next = static_cast<std::size_t>(GetItemCount()); next < items_.size(); ++next) {
    InsertItem(-1, items_[next].title, items_[next].image, next);
  }
  // Must follow the loop, or the rows of the index that came last would not be added.
  if (requested_ && !directoryLoader_ && !indexLoader_) StopTicking();
}

void CKorvoUIHelpList::RequestIndexes() {
  // Never reset, so each index is asked for once, even if its download fails.
  requested_ = true;
  const auto start = [this](ComPtr<CKorvoUrlLoader>& loader, std::string_view urlKey) {
    // The loader is stored before it starts, because OnUrlLoaded recognises it by comparing it
    // with the members.
    loader = MakeObject<CKorvoUrlLoader>(Settings().GetString(urlKey), GetSafeHwnd());
    loader->Go();
  };
  if (Settings().GetInt("[World Params]noveltrexhelp") == 0)
    start(directoryLoader_, "[World Params]helpdirectory");
  start(indexLoader_, "[World Params]helpindex");
}

void CKorvoUIHelpList::OnUrlLoaded(int, CKorvoUrlLoader* loader) {
  TraceMessage("CKorvoUIHelpList::OnUrlLoaded( lParam = %d (loader)) \n",
               static_cast<int>(MessageParam(loader).value()));
  const bool isDirectory = loader == directoryLoader_.get();
  // The null test is needed: a finished or unused loader member is null too, so a null `loader`
  // would pass for the directory's.
  if (loader == nullptr || (!isDirectory && loader != indexLoader_.get())) return;
  // A failed download adds no items, but its loader is still released below, which lets the
  // ticking stop.
  if (loader->GetStatus() == CKorvoUrlLoader::kLoaded) {
    BuildRemoteIndex(loader->GetFile(), isDirectory ? directoryImage_ : indexImage_);
  }
  (isDirectory ? directoryLoader_ : indexLoader_) = nullptr;
}

void CKorvoUIHelpList::BuildRemoteIndex(const std::string& file, int image) {
  TraceMessage("CKorvoUIHelpList::BuildRemoteIndex ( file = %s ) \n", file.c_str());
  const std::optional<std::string> index = os::ReadFile(file);
  if (!index) {
    TraceMessage("FAILED CKorvoUIHelpList::BuildRemoteIndex(file=%s, error=%d)\n", file.c_str(), errno);
    return;
  }
  for (const std::string_view untrimmed : SplitLines(*index)) {
    const std::string_view line = Trim(untrimmed);
    const std::size_t blank = line.find(' ');
    // Blank lines, comments and a URL without a title are skipped. The first blank ends the URL,
    // so a title may hold more of them.
    if (!line.starts_with("http") || blank == std::string_view::npos) continue;
    items_.push_back({std::string(line.substr(0, blank)), std::string(line.substr(blank)), image});
  }
  if (IsPrivateCopy(file) && !os::RemoveFile(file)) TraceMessage("Cache File cannot be removed\n");
}

void CKorvoUIHelpList::RunCommand(UINT command) {
  const int row = GetNextSelected();
  // The item data is used as an index into `items_`, so a row of -1 must be ruled out first.
  if (command == kCmdOpenHelp && row >= 0) ShowLink(items_[GetItemData(row)].url);
}

}  // namespace korvo
