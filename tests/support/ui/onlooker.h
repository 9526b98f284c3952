#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "platform/win/menu.h"

namespace korvo::test {

/** A user for tests that cannot foresee their dialogs and menus: looks at each one, and closes it. */
class Onlooker {
 public:
  Onlooker();
  ~Onlooker();
  Onlooker(const Onlooker&) = delete;
  Onlooker& operator=(const Onlooker&) = delete;

  /** Paints every window that shows, and notes the texts of the toolkit's own widgets and tooltips. */
  void Look();

  /** Those texts as they appear on the screen, so without whatever was taken for markup. */
  const std::set<std::string>& texts() const { return texts_; }
  /** The templates of the dialogs so far. */
  const std::set<std::string>& dialogs() const { return dialogs_; }
  /** The commands that could be chosen in the menus since the last call. */
  std::vector<UINT> TakeCommands();

  /** How dialogs end. One that refuses this is cancelled. */
  UINT answer = IDOK;

 private:
  void Act();
  void Answer(CDialog& dialog);
  void NoteCommands(const CMenu& menu);

  std::set<std::string> texts_;
  std::set<std::string> dialogs_;
  std::set<HWND> answered_;
  std::vector<UINT> commands_;
};

}  // namespace korvo::test
