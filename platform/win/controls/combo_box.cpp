/*
 * Implements the drop-down list on a QComboBox, editable or not as the style says. ComboBoxPeer
 * handles what needs care for the text or the size, while the simpler CComboBox methods go
 * straight to the widget. CB_ERR is -1, which is also Qt's index for no entry, so indexes pass
 * between the two unchanged.
 */
#include <QComboBox>

#include "platform/win/controls.h"
#include "platform/win/qt/convert.h"
#include "platform/win/qt/peer.h"

namespace korvo {
namespace {

constexpr int kVisibleEntries = 16;
constexpr int kArrowAndFrame = 34;

class ComboBoxPeer : public win::Peer {
 public:
  explicit ComboBoxPeer(bool editable) : Peer(new QComboBox) {
    box().setEditable(editable);
    // Otherwise Enter in an editable box would add the typed text to the list.
    box().setInsertPolicy(QComboBox::NoInsert);
    box().setMaxVisibleItems(kVisibleEntries);
    if (editable) box().setCompleter(nullptr);
    // Qt emits activated only when the user chooses, so SetCurSel stays silent.
    QObject::connect(&box(), &QComboBox::activated, widget(), [this] { SendCommand(CBN_SELCHANGE); });
  }

  void SetText(const QString& text) override {
    box().setCurrentIndex(box().findText(text));
    // Has an effect only on an editable box, where it keeps a text that is not in the list; a
    // fixed box is left with no selection then.
    box().setEditText(text);
  }

  std::optional<QString> EditedText() const override { return box().currentText(); }

  QSize NeededSize(int) const override {
    // What can be typed can also be scrolled.
    return {box().isEditable() ? 0 : widestEntry_ + kArrowAndFrame, box().sizeHint().height()};
  }

  void Add(const QString& text) {
    const bool unselected = box().currentIndex() == CB_ERR;
    const QString typed = box().currentText();
    box().addItem(text);
    // The toolkit selects the first entry that a box gets.
    if (unselected) box().setCurrentIndex(CB_ERR);
    // Changing the index replaces the text in the field, so what the user had typed is put back
    // last.
    box().setEditText(typed);
    // Kept up to date here so that NeededSize need not measure every entry; a widest text of 80
    // pixels asks for 114.
    widestEntry_ = std::max(widestEntry_, box().fontMetrics().horizontalAdvance(text));
  }

 private:
  QComboBox& box() const { return widgetAs<QComboBox>(); }

  int widestEntry_ = 0;
};

QComboBox* BoxOf(const CWnd& window) { return win::WidgetOf<QComboBox>(window); }

}  // namespace

int CComboBox::AddString(std::string_view text) {
  auto* peer = win::PeerOf<ComboBoxPeer>(*this);
  if (peer == nullptr) return CB_ERR;
  peer->Add(win::ToQString(text));
  win::ReportContentChange(*this);
  // Add appends, so the new entry is the last one.
  return GetCount() - 1;
}

int CComboBox::GetCount() const {
  const QComboBox* box = BoxOf(*this);
  return box != nullptr ? box->count() : 0;
}

std::string CComboBox::GetLBText(int index) const {
  const QComboBox* box = BoxOf(*this);
  return box != nullptr ? win::FromQString(box->itemText(index)) : std::string();
}

int CComboBox::FindStringExact(std::string_view text) const {
  const QComboBox* box = BoxOf(*this);
  return box != nullptr ? box->findText(win::ToQString(text)) : CB_ERR;
}

int CComboBox::SelectString(std::string_view text) {
  const int index = FindStringExact(text);
  // A text that is not found leaves the present selection alone.
  if (index != CB_ERR) SetCurSel(index);
  return index;
}

int CComboBox::GetCurSel() const {
  const QComboBox* box = BoxOf(*this);
  return box != nullptr ? box->currentIndex() : CB_ERR;
}

void CComboBox::SetCurSel(int index) {
  if (QComboBox* box = BoxOf(*this)) box->setCurrentIndex(index);
}

std::unique_ptr<win::Peer> CComboBox::CreatePeer(UINT style) {
  return std::make_unique<ComboBoxPeer>((style & CBS_DROPDOWN) != 0);
}

}  // namespace korvo
