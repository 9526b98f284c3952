#pragma once

#include "platform/win/drawing.h"
#include "platform/win/wnd.h"

// The simple controls. Each is made by CWnd::Create with the styles of styles.h, or by a dialog
// template. They tell their parent what the user does, and never what the program did.

namespace korvo {

/** A label or a picture. Clicks go through it to its parent. */
class CStatic : public CWnd {
 public:
  void SetBitmap(const CBitmap& bitmap);
  CBitmap GetBitmap() const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

/** A push button, check box, radio button or group box. Sends BN_CLICKED. */
class CButton : public CWnd {
 public:
  /** Checking a radio button clears the others of its group. */
  void SetCheck(bool checked);
  bool GetCheck() const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

/** A push button that shows pictures in place of a text. */
class CBitmapButton : public CButton {
 public:
  /** The pictures at rest, pressed and disabled; the first stands in for an empty name. False when
   *  one cannot be loaded. Call it after Create. */
  bool LoadBitmaps(std::string_view normal, std::string_view selected = {}, std::string_view disabled = {});

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

/** A field of plain text. Sends EN_CHANGE. */
class CEdit : public CWnd {
 public:
  /** The user cannot make the text longer than this many bytes. */
  void LimitText(std::size_t bytes);
  void SetReadOnly(bool readOnly = true);
  void SelectAll();
  void MoveCaretToEnd();

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

inline constexpr int CB_ERR = -1;

/** A drop-down list; its window text is the entry shown or typed. Sends CBN_SELCHANGE. */
class CComboBox : public CWnd {
 public:
  /** Returns the new entry's index, without selecting it. */
  int AddString(std::string_view text);

  int GetCount() const;
  std::string GetLBText(int index) const;
  /** The first entry with exactly this text, or CB_ERR. */
  int FindStringExact(std::string_view text) const;
  /** Selects that entry, if there is one, and returns its index or CB_ERR. */
  int SelectString(std::string_view text);
  /** CB_ERR when nothing is selected. */
  int GetCurSel() const;
  void SetCurSel(int index);

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

/** A horizontal trackbar. Sends WM_HSCROLL to its parent. */
class CSliderCtrl : public CWnd {
 public:
  void SetRange(int lowest, int highest);
  void SetPageSize(int size);
  void SetTicFreq(int distance);
  void SetPos(int position);

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

/** A progress bar, from 0 to 100. */
class CProgressCtrl : public CWnd {
 public:
  void SetPos(int position);
  int GetPos() const;

 protected:
  std::unique_ptr<win::Peer> CreatePeer(UINT style) override;
};

}  // namespace korvo
