#pragma once

#include "platform/win/dialog.h"

namespace korvo {

struct FontChoice {
  std::string face;
  int points = 0;
  bool bold = false;
  bool italic = false;

  bool operator==(const FontChoice&) const = default;
};

/** Lets the user choose an installed face, a size within limits, bold and italic. */
class CFontDialog : public CDialog {
 public:
  static constexpr UINT kFaceId = 100;
  static constexpr UINT kSizeId = 101;
  static constexpr UINT kBoldId = 102;
  static constexpr UINT kItalicId = 103;
  static constexpr UINT kSampleId = 104;

  CFontDialog(FontChoice initial, int smallestPoints, int largestPoints, CWnd* parent = nullptr);

  /** What was chosen once the dialog has ended with IDOK; the initial font otherwise. */
  const FontChoice& GetChoice() const { return choice_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  FontChoice ReadControls() const;
  void ShowSample();

  FontChoice choice_;
  int smallestPoints_;
  int largestPoints_;
};

}  // namespace korvo
