#include "platform/win/frame_wnd.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/os/strings.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

constexpr QMargins kStatusMargins{8, 3, 8, 3};
// Leaves room for the title bar and the borders.
constexpr QMargins kFrame{8, 40, 8, 8};
constexpr QSize kDecoration{kFrame.left() + kFrame.right(), kFrame.top() + kFrame.bottom()};
// How much of a frame's top edge a screen must show, so that the user can take hold of it.
constexpr int kGrip = 64;

constexpr std::size_t kMarginCount = 4;
constexpr int kLargestMargin = 1000;

/** Moves and if need be shrinks a frame, whose borders and title bar are `margins`, onto the screen that
 *  shows most of it. */
void KeepWhole(QWidget& frame, const QMargins& margins) {
  QRect outer = frame.geometry().marginsAdded(margins);
  const QScreen* screen = QGuiApplication::screenAt(outer.center());
  const QRect area = (screen != nullptr ? screen : frame.screen())->availableGeometry();
  outer.setSize(outer.size().boundedTo(area.size()));
  outer.moveTo(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()),
               std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
  frame.setGeometry(outer.marginsRemoved(margins));
}

class FramePeer : public win::Peer {
 public:
  FramePeer() : Peer(new QWidget), client(new QWidget(widget())), status(new QLabel(widget())) {
    status->setTextFormat(Qt::PlainText);
    status->setContentsMargins(kStatusMargins);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status->setFixedHeight(status->fontMetrics().height() + kStatusMargins.top() + kStatusMargins.bottom());
    auto* rule = new QWidget(widget());
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    rule->setPalette(QPalette(win::ToQColor(GetSysColor(COLOR_BTNSHADOW))));

    auto* column = new QVBoxLayout(widget());
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(client, 1);
    column->addWidget(rule);
    column->addLayout(statusRow);
    statusRow->addWidget(status, 1);
  }

  QWidget* ClientWidget() const override { return client; }

  QWidget* const client;
  QLabel* const status;
  QHBoxLayout* const statusRow = new QHBoxLayout;
  std::string statusText;
};

}  // namespace

bool CFrameWnd::Create(std::string_view title, CSize size, std::string_view icon) {
  if (qApp == nullptr) return false;
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  QRect place(QPoint(), win::ToQt(size).boundedTo(screen.size() - kDecoration));
  place.moveCenter(screen.center());
  if (!CWnd::Create(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, win::FromQt(place), nullptr)) return false;
  SetWindowText(title);
  // As the program's icon, so that dialogs have it too.
  QApplication::setWindowIcon(win::ToQt(CBitmap(icon)));
  return true;
}

bool CFrameWnd::PlaceOnScreen(const CRect& place) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const QSize size = win::ToQt(place.Size()).boundedTo(area.size() - kDecoration);
    const QRect edge = QRect(win::ToQt(place.TopLeft()), QSize(size.width(), kGrip)) & area;
    if (edge.width() < kGrip || edge.height() < kGrip) continue;
    // All of it, with its title bar, on the screen whose part it is.
    const QRect room = area.marginsRemoved(kFrame);
    const QPoint topLeft(std::max(room.left(), std::min(place.left, room.right() + 1 - size.width())),
                         std::max(room.top(), std::min(place.top, room.bottom() + 1 - size.height())));
    MoveWindow(win::FromQt(QRect(topLeft, size)));
    return true;
  }
  return false;
}

// The toolkit's own record of the frame, then the frame's borders and title bar as the window system drew
// them: the toolkit brings a frame back where it was, but keeps only its title bar on a screen.
std::string CFrameWnd::SaveGeometry() const {
  const QWidget* frame = win::WidgetOf(*this);
  if (frame == nullptr) return {};
  const QRect outer = frame->frameGeometry();
  const QRect inner = frame->geometry();
  std::string saved = frame->saveGeometry().toBase64().toStdString();
  for (const int margin : {inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom()}) {
    saved += ' ' + std::to_string(margin);
  }
  return saved;
}

bool CFrameWnd::RestoreGeometry(std::string_view saved) {
  QWidget* frame = win::WidgetOf(*this);
  const std::vector<std::string_view> parts = Split(saved, ' ');
  if (frame == nullptr || parts.size() != 1 + kMarginCount) return false;
  int margins[kMarginCount];
  for (std::size_t index = 0; index < kMarginCount; ++index) {
    const std::optional<int64_t> margin = ParseInt(parts[index + 1]);
    if (!margin || *margin < 0 || *margin > kLargestMargin) return false;
    margins[index] = static_cast<int>(*margin);
  }
  const auto record =
      QByteArray::fromBase64Encoding(QByteArray(parts[0].data(), static_cast<qsizetype>(parts[0].size())),
                                     QByteArray::AbortOnBase64DecodingErrors);
  if (!record || record.decoded.isEmpty() || !frame->restoreGeometry(record.decoded)) return false;
  if (!frame->isMaximized() && !frame->isFullScreen())
    KeepWhole(*frame, {margins[0], margins[1], margins[2], margins[3]});
  return true;
}

void CFrameWnd::SetMinimumSize(CSize size) {
  if (auto* peer = win::PeerOf<FramePeer>(*this)) peer->client->setMinimumSize(win::ToQt(size));
}

void CFrameWnd::SetStatusText(std::string_view text) {
  if (auto* peer = win::PeerOf<FramePeer>(*this)) {
    peer->statusText = text;
    peer->status->setText(win::ToQString(text).simplified());
  }
}

std::string CFrameWnd::GetStatusText() const {
  const auto* peer = win::PeerOf<FramePeer>(*this);
  return peer != nullptr ? peer->statusText : std::string();
}

void CFrameWnd::AddStatusButton(UINT id, std::string_view picture, std::string_view toolTip) {
  const auto* peer = win::PeerOf<FramePeer>(*this);
  if (peer == nullptr) return;
  const QString name = QString::number(id);
  delete peer->widget()->findChild<QToolButton*>(name);
  auto* button = new QToolButton(peer->widget());
  button->setObjectName(name);
  button->setIcon(win::ToQt(CBitmap(picture)));
  button->setToolTip(win::EscapeToolTip(win::ToQString(toolTip)));
  button->setAccessibleName(win::ToQString(toolTip));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  QObject::connect(button, &QToolButton::clicked, button,
                   [frame = GetSafeHwnd(), id] { korvo::PostMessage(frame, WM_COMMAND, id); });
  peer->statusRow->addWidget(button);
}

std::unique_ptr<win::Peer> CFrameWnd::CreatePeer(UINT) { return std::make_unique<FramePeer>(); }

}  // namespace korvo
