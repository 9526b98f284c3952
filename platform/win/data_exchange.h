#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace korvo {

class CDialog;

/** One pass of CDialog::UpdateData. After the first failure the remaining calls do nothing. */
class CDataExchange {
 public:
  CDataExchange(CDialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

  /** True when values go from the controls to the members. */
  bool IsSaving() const { return saving_; }
  bool HasFailed() const { return failed_; }
  CDialog& GetDialog() const { return dialog_; }

  /** Refuses what was entered: shows `message` in a message box, then focuses the control. */
  void Fail(UINT id, std::string_view message);

 private:
  CDialog& dialog_;
  bool saving_;
  bool failed_ = false;
};

/** The text of any control. */
void DDX_Text(CDataExchange& exchange, UINT id, std::string& value);
/** A whole number; anything else fails. */
void DDX_Text(CDataExchange& exchange, UINT id, int& value);
void DDX_Check(CDataExchange& exchange, UINT id, bool& value);
/** The position of the checked button in the radio group that starts at `firstId`; -1 for none. */
void DDX_Radio(CDataExchange& exchange, UINT firstId, int& index);
/** Keeps the user from entering more than `bytes` into the edit, and cuts `value` to that when saving. */
void DDV_MaxChars(CDataExchange& exchange, UINT id, std::string& value, std::size_t bytes);

}  // namespace korvo
