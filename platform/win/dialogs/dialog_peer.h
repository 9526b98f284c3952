#pragma once

#include "platform/win/dialogs/axis.h"
#include "platform/win/qt/peer.h"

namespace korvo::win {

/** Keeps the controls of a dialog laid out, and the dialog large enough for them. */
class DialogPeer : public Peer {
 public:
  struct Slot {
    HWND control;
    CRect units;
    QSize needed{0, 0};  // the most that it ever asked for, so that nothing jumps back
  };

  DialogPeer() : Peer(new QWidget) {}

  /** Lays the controls out, and centres the dialog. */
  void Arrange(CSize units, std::vector<Slot> controls);
  void OnChildContentChanged() override;

 private:
  Axis FitColumns();
  Axis FitRows(const Axis& columns);
  void Resize(CSize size);
  QPoint CenteredPosition(QSize size) const;

  std::optional<CSize> units_;
  std::vector<Slot> slots_;
  std::vector<CRect> places_;
  CSize size_;
  std::optional<QPoint> centeredAt_;
};

}  // namespace korvo::win
