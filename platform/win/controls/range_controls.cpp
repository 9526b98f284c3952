/*
 * Backs the slider and progress bar controls with QSlider and QProgressBar. A slider moved by the
 * user reports to its parent window as WM_HSCROLL, while changes made through CSliderCtrl stay
 * silent.
 */
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>

#include "platform/win/controls.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

class SliderPeer : public win::Peer {
 public:
  SliderPeer() : Peer(new QSlider(Qt::Horizontal)) {
    QObject::connect(&widgetAs<QSlider>(), &QSlider::valueChanged, widget(), [this](int position) {
      CWnd* slider = window();
      // Qt may signal while no window is attached or the window has no parent; then there is
      // nobody to tell.
      if (slider != nullptr && slider->GetParent() != nullptr) {
        slider->GetParent()->SendMessage(WM_HSCROLL, position, slider);
      }
    });
  }

  QSize NeededSize(int) const override { return {0, widget()->sizeHint().height()}; }
};

}  // namespace

void CSliderCtrl::SetRange(int lowest, int highest) {
  if (auto* slider = win::WidgetOf<QSlider>(*this)) {
    // A narrower range can force the value to move, which would otherwise reach the parent as if
    // the user had scrolled.
    const QSignalBlocker quiet(slider);
    slider->setRange(lowest, highest);
  }
}

void CSliderCtrl::SetPageSize(int size) {
  if (auto* slider = win::WidgetOf<QSlider>(*this)) slider->setPageStep(size);
}

void CSliderCtrl::SetTicFreq(int distance) {
  if (auto* slider = win::WidgetOf<QSlider>(*this)) {
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(distance);
    // Tick marks can change the size hint that NeededSize passes on.
    win::ReportContentChange(*this);
  }
}

void CSliderCtrl::SetPos(int position) {
  if (auto* slider = win::WidgetOf<QSlider>(*this)) {
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
  }
}

std::unique_ptr<win::Peer> CSliderCtrl::CreatePeer(UINT) { return std::make_unique<SliderPeer>(); }

void CProgressCtrl::SetPos(int position) {
  // QProgressBar ignores a value outside its range, so 150 on a bar from 0 to 100 would leave it
  // where it was; clamped, it fills the bar.
  if (auto* bar = win::WidgetOf<QProgressBar>(*this))
    bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
}

int CProgressCtrl::GetPos() const {
  const auto* bar = win::WidgetOf<QProgressBar>(*this);
  return bar != nullptr ? bar->value() : 0;
}

std::unique_ptr<win::Peer> CProgressCtrl::CreatePeer(UINT) {
  auto peer = std::make_unique<win::Peer>(new QProgressBar);
  peer->widgetAs<QProgressBar>().setTextVisible(false);
  // A new QProgressBar has the value -1, which GetPos would hand out.
  peer->widgetAs<QProgressBar>().setValue(0);
  return peer;
}

}  // namespace korvo
