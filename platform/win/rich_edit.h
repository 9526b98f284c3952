#pragma once

#include <optional>

#include "platform/win/controls.h"

namespace korvo {

inline constexpr UINT CFE_BOLD = 1 << 0;
inline constexpr UINT CFE_ITALIC = 1 << 1;

inline constexpr int kTwipsPerPoint = 20;

/** How a run of text looks. */
struct CHARFORMAT {
  UINT dwEffects = 0;
  int yHeight = 0;  // twips; 0 is the window's size
  int yOffset = 0;  // twips above the baseline
  COLORREF crTextColor = 0;
  std::uint8_t bCharSet = 0;  // only kept: the face is chosen for each character
  std::string szFaceName;     // empty is the window's
};

/** The side that a paragraph starts from: both where it stands and which way it reads. */
enum ParagraphAlignment { PFA_LEFT = 1, PFA_RIGHT = 2 };

struct PARAFORMAT {
  ParagraphAlignment wAlignment = PFA_LEFT;
  /** The runs stand from left to right in the order given, whatever their script and the alignment. */
  bool keepsRunOrder = false;
};

/** An edit with formatted text, and no menu of its own. With ES_MULTILINE it is a read-only view that is
 * filled with AppendText; otherwise it is a field of one line in the default format. Paragraphs read back
 * with "\n". */
class CRichEditCtrl : public CEdit {
 public:
  void SetBackgroundColor(COLORREF color);
  /** The format of what is typed, and of what SetWindowText shows. */
  void SetDefaultCharFormat(const CHARFORMAT& format);

  std::string GetSelText() const;
  /** Puts the caret after the last character, with nothing selected. */
  void SelectEnd();
  /** In a field, as if the user had entered it: the limit holds. */
  void ReplaceSel(std::string_view text);
  /** Whether this is a field and the clipboard holds text. */
  bool CanPaste() const;

  // The rest is for the view.

  /** Adds a run to the last paragraph; "\n" or "\r\n" starts the next. The selection stays as it is, and the
   *  cost does not depend on how much the view holds. */
  void AppendText(std::string_view text, const CHARFORMAT& format);
  /** Formats the last paragraph, before its runs are appended. */
  void SetParaFormat(const PARAFORMAT& format);
  /** Whether the view moves down by as much as is appended. At first it does not. */
  void SetAutoScroll(bool enable);
  /** In pixels: how far the view is scrolled down, and how far it can be. */
  int GetScrollPos() const;
  int GetScrollLimit() const;

  /** One run as it is shown, for those who check or read the view out. */
  struct Run {
    std::string text;
    CHARFORMAT format;
    ParagraphAlignment alignment = PFA_LEFT;
    CPoint middle;  // in client coordinates
  };
  /** The last run that holds `text`. Neighbours of one format may count as one. */
  std::optional<Run> FindRun(std::string_view text) const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

}  // namespace korvo
