#pragma once

#include <string>
#include <vector>

#include "session/url_loader.h"
#include "ui/lists/list_view.h"

namespace korvo {

struct CKorvoTimerClient;

/** The pages of the online help, from two indexes that are downloaded once the world file has been read: the
 *  maker's directory and the world's own. An index has a line "URL title" for each page. */
class CKorvoUIHelpList : public CKorvoUIList {
 public:
  explicit CKorvoUIHelpList(CWnd* parent);
  ~CKorvoUIHelpList() override;

 private:
  struct CKorvoHelpItem {
    std::string url;
    std::string title;
    int image;
  };

  void OnTick();
  void RequestIndexes();
  void OnUrlLoaded(int status, CKorvoUrlLoader* loader);
  void BuildRemoteIndex(const std::string& file, int image);
  void StopTicking();

  void RunCommand(UINT command) override;
  void OnItemChanging(const NMLISTVIEW&) override {}
  void OnClick() { helper_.OnClickItem(); }

  const int indexImage_;
  const int directoryImage_;
  /** A row's item data is its place here. Those beyond the last row wait for the next tick. */
  std::vector<CKorvoHelpItem> items_;
  CKorvoTimerClient* timerClient_ = nullptr;
  ComPtr<CKorvoUrlLoader> directoryLoader_;
  ComPtr<CKorvoUrlLoader> indexLoader_;
  bool requested_ = false;
};

}  // namespace korvo
