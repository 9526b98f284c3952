/*
 * Drives dialogs with simulated keys, clicks and a movable clock, then checks their values, focus
 * and layout. OnNextDialog must be called before the dialog opens, because DoModal returns only
 * when the dialog has ended; the steps given to it run in between, and may prepare for a further
 * dialog in the same way. Form, laid out by kForm, is the dialog that most tests use. The others
 * check the template parser, the shipped templates and the font dialog.
 */
#include "platform/win/dialog.h"

#include <gmock/gmock.h>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/win/application.h"
#include "platform/win/dialogs/template.h"
#include "platform/win/font_dialog.h"
#include "platform/win/frame_wnd.h"
#include "platform/win/tooltip.h"
#include "tests/support/ui/ui.h"

namespace korvo {
namespace {

using namespace std::chrono_literals;
using namespace test;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

// The values count up from 10 and must match the ids in kForm, so a control added here in the
// middle shifts those after it.
enum : UINT { kNameLabel = 10, kName, kPort, kNotes, kRemember, kUdp, kTcp, kProxy, kVoice, kRate, kHint };

// After the kind come the id, left, top, width and height, with "-" for a control that needs no
// id. Buttons 1 and 2 are IDOK and IDCANCEL. The flag "group" on the first radio button makes the
// three of them one choice.
constexpr char kForm[] = R"(
dialog 200 176 sysmenu "Form"  # a comment
label    10   7  10  40   8            "Name:"
edit     11  50   7 143  14
label     -   7  28  40   8            "Port:"
edit     12  50  25  40  14
edit     13  50  43 143  24  multiline
check    14  50  71 100  10            "Remember"
groupbox  -   7  84 186  26            "Route"
radio    15  14  97  50  10  group     "UDP"
radio    16  68  97  50  10            "TCP"
radio    17 122  97  50  10            "Proxy"
combo    18   7 116  80  14
slider   19  93 116 100  14
label    20   7 134 186  16            "A hint"
button    1  89 155  50  14  default   "OK"
button    2 143 155  50  14            "Cancel"
)";

std::string FormPath() {
  std::string path = os::TempDirectory() + "form.dlg";
  os::WriteFile(path, kForm);
  return path;
}

// Its public fields give the starting values and, after OK, hold the results. Except for rate,
// they pass through DoDataExchange.
class Form : public CDialog {
 public:
  Form() : CDialog(FormPath()) {
    Bind(kRate, rate_);
    On(WM_HSCROLL, &Form::OnSlide);
    // EndDialog receives the timer's id as the result, so a dialog ended by timer 7 returns 7 from
    // DoModal.
    On(WM_TIMER, &Form::EndDialog);
    OnNotify(TTN_NEEDTEXT, kAnyControl, &Form::OnTip);
  }

  std::string name = "Visitor";
  std::string notes;
  std::string voice;
  int port = 4200;
  int route = 0;
  int rate = 0;
  bool remember = false;
  // Lets a test act during initialisation, before the dialog is seen. The default does nothing, so
  // it can be called unconditionally.
  std::function<void()> onInit = [] {};

 private:
  bool OnInitDialog() override {
    EnableToolTips();
    for (const char* entry : {"Alto", "Bass"}) Item<CComboBox>(kVoice).AddString(entry);
    rate_.SetRange(100, 400);
    // One Page Up moves the slider by this much, from 200 to 220 in the first test.
    rate_.SetPageSize(20);
    rate_.SetPos(200);
    onInit();
    return CDialog::OnInitDialog();
  }

  // Serves both directions, from the fields to the controls and back. Each DDV_MaxChars follows
  // the DDX_Text of its own field, as it applies to the control exchanged last.
  void DoDataExchange(CDataExchange& exchange) override {
    DDX_Text(exchange, kName, name);
    DDV_MaxChars(exchange, kName, name, 8);
    DDX_Text(exchange, kPort, port);
    DDX_Text(exchange, kNotes, notes);
    DDV_MaxChars(exchange, kNotes, notes, 5);
    DDX_Check(exchange, kRemember, remember);
    // Names the first button of the group; route is the index within it, so UDP is 0, TCP 1 and
    // Proxy 2.
    DDX_Radio(exchange, kUdp, route);
    DDX_Text(exchange, kVoice, voice);
  }

  // Sets the field as soon as the slider moves, without waiting for OK, so a cancelled dialog
  // would keep the change.
  void OnSlide(int position) { rate = position; }
  void OnTip(TOOLTIPTEXT& tip) { tip.text = tip.idFrom == kTcp ? "<b>direct</b> & fast" : ""; }

  CSliderCtrl rate_;
};

TEST(Dialog, IsFilledInWithKeysAndMouseAndReturnsItsValues) {
  Form form;
  // The keys follow the tab order: name, port, notes. After the click on TCP, Right moves on to
  // Proxy, Tab reaches the list, where Down twice picks "Bass", and another Tab the slider. Return
  // then presses OK although the slider has the focus.
  OnNextDialog([](CDialog& dialog) {
    Type("Ada");
    PressKey(VK_TAB);
    Type("80");
    PressKey(VK_TAB);
    Type("too long");
    Click(dialog.Item(kRemember));
    Click(dialog.Item(kTcp));
    PressKey(VK_RIGHT);
    PressKey(VK_TAB);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_TAB);
    PressKey(VK_PRIOR);
    SaveScreenshot(dialog, "form");
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(form.DoModal(), IDOK);
  EXPECT_EQ(std::tie(form.name, form.port, form.notes, form.remember, form.route, form.voice, form.rate),
            std::make_tuple("Ada", 80, "too l", true, 2, "Bass", 220));
  // The window is gone, but the object remains, so its values can be read and it can be shown
  // again.
  EXPECT_EQ(form.GetSafeHwnd(), kNoWindow);
}

TEST(Dialog, EveryWayOfCancellingLeavesTheValuesAlone) {
  const std::function<void(CDialog&)> ways[] = {
      [](CDialog&) { PressKey(VK_ESCAPE); },
      [](CDialog& dialog) { Click(dialog.Item(IDCANCEL)); },
      [](CDialog& dialog) { CloseWindow(dialog); },
      [](CDialog& dialog) { dialog.DestroyWindow(); },
      [](CDialog& dialog) {
        // With the focus on Cancel, Return presses that button and not the default one.
        Focus(dialog.Item(IDCANCEL));
        PressKey(VK_RETURN);
      },
      [](CDialog&) { PostQuitMessage(0); },
  };
  Form form;
  for (const auto& cancel : ways) {
    OnNextDialog([&](CDialog& dialog) {
      // The control is changed first, so an unchanged name afterwards shows that nothing was
      // copied back.
      Type("Bo");
      cancel(dialog);
    });
    EXPECT_EQ(form.DoModal(), IDCANCEL);
    EXPECT_EQ(form.name, "Visitor");
  }
}

TEST(Dialog, ARefusedNumberIsExplainedAndKept) {
  Form form;
  OnNextDialog([](CDialog& dialog) {
    for (const char* text : {"80a", "", "99999999999"}) {
      TypeInto(dialog.Item(kPort), text);
      // Has to be set up before the click on OK, as the message box opens and closes within that
      // click.
      OnNextDialog([](CDialog& box) {
        EXPECT_EQ(box.GetDlgItemText(kMessageBoxTextId), "Please enter an integer.");
        SaveScreenshot(box, "message_box");
        PressKey(VK_RETURN);
      });
      Click(dialog.Item(IDOK));
      EXPECT_EQ(dialog.GetDlgItemText(kPort), text);
      EXPECT_EQ(CWnd::GetFocus(), &dialog.Item(kPort));
    }
    // The refused text is still in the focused field and is replaced by typing. Spaces around a
    // number are accepted.
    Type(" 81 ");
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(form.DoModal(), IDOK);
  EXPECT_EQ(form.port, 81);
}

TEST(Dialog, LimitsCountBytesAndNeverSplitACharacter) {
  Form form;
  OnNextDialog([](CDialog& dialog) {
    Type("aäöüß");
    // The limit is 8 bytes: "a" takes 1 and each umlaut 2, which makes 7. The next letter would
    // need bytes 8 and 9, so it is left out whole.
    EXPECT_EQ(dialog.GetDlgItemText(kName), "aäöü");
    TypeInto(dialog.Item(kName), "az");
    PressKey(VK_LEFT);
    // "az" leaves room for 6 of the 9 bytes, and they go in at the caret between the two letters.
    SetClipboardText("123456789");
    dialog.Item(kName).SendMessage(WM_PASTE);
    PressKey(VK_RETURN);
  });
  form.DoModal();
  EXPECT_EQ(form.name, "a123456z");
}

TEST(Dialog, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
  Form form;
  form.onInit = [&] { form.Item(IDOK).EnableWindow(false); };
  OnNextDialog([](CDialog& dialog) {
    PressKey(VK_RETURN);
    Click(dialog.Item(IDOK));
    // Neither Return nor the click may have ended the dialog, otherwise the result would be IDOK.
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(form.DoModal(), IDCANCEL);
}

TEST(Dialog, ATimerFiresByTheMovedClockInsideANestedModalLoop) {
  Form outer;
  Form inner;
  const os::Ticks start = os::NowTicks();
  outer.onInit = [&] { outer.SetTimer(7, 1000); };
  inner.onInit = [&] { inner.SetTimer(9, 60000); };
  // Both timers start at the same tick. After 999 the outer dialog is still visible, and one tick
  // later its timer hides it, although the inner loop is the one running. Its DoModal can return
  // only after the inner one, which ends at 60000.
  OnNextDialog([&](CDialog&) {
    OnNextDialog([&](CDialog&) {
      RunFor(999ms);
      EXPECT_TRUE(outer.IsWindowVisible());
      RunFor(1ms);
      EXPECT_FALSE(outer.IsWindowVisible());
      EXPECT_TRUE(inner.IsWindowVisible());
    });
    EXPECT_EQ(inner.DoModal(), 9);
  });
  EXPECT_EQ(outer.DoModal(), 7);
  EXPECT_EQ(os::NowTicks() - start, 60000);
}

TEST(Dialog, EndedFromItsInitialisationItIsNeverSeen) {
  Form form;
  form.onInit = [&] { form.EndDialog(5); };
  EXPECT_EQ(form.DoModal(), 5);
}

TEST(Dialog, MayBeDeletedWhileItRuns) {
  auto form = std::make_unique<Form>();
  // Destroys the dialog while its DoModal is still on the stack, so DoModal must not touch the
  // object once the steps have run.
  OnNextDialog([&](CDialog&) { form.reset(); });
  EXPECT_EQ(form->DoModal(), IDCANCEL);
}

TEST(Dialog, BlocksOtherWindowsAndKeepsItsLastKeyFromThem) {
  // Counts key releases and mouse presses, the two kinds of input that could slip through to a
  // window behind a dialog.
  struct Field : CEdit {
    Field() {
      On(WM_KEYUP, &Field::Count);
      On(WM_LBUTTONDOWN, &Field::Count);
    }
    void Count() { ++inputs; }
    int inputs = 0;
  } field;
  CFrameWnd frame;
  frame.Create("Main", {600, 400}, "");
  field.Create(WS_VISIBLE, {0, 0, 100, 24}, &frame);
  frame.ShowWindow(SW_SHOW);
  Focus(field);
  OnNextDialog([&](CDialog&) {
    Click(field);
    // Pressing Return closes the dialog, so its release comes when the field may already have the
    // focus again; it must not be counted there. The full press further down counts once.
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(Form().DoModal(), IDOK);
  EXPECT_EQ(field.inputs, 0);
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), &field);
  PressKey(VK_RETURN);
  EXPECT_EQ(field.inputs, 1);
}

TEST(Dialog, GrowsUntilEveryTextFitsInEitherDirection) {
  for (const bool rightToLeft : {false, true}) {
    SetRightToLeftDialogs(rightToLeft);
    Form form;
    ASSERT_TRUE(form.Create());
    form.ShowWindow(SW_SHOW);
    const CSize before = form.GetClientRect().Size();
    // Each text is too long for its place in the template: three must widen the dialog, and the
    // four lines of the hint must make it higher.
    form.SetDlgItemText(kNameLabel, "Ihr vollständiger Spitzname:");
    form.SetDlgItemText(kTcp, "Прямое соединение TCP");
    form.SetDlgItemText(IDCANCEL, "Vorgang abbrechen");
    form.SetDlgItemText(kHint, "אחת\n二\nthree\nfour");
    Pump();
    SaveScreenshot(form, rightToLeft ? "form_long_rtl" : "form_long");

    EXPECT_THAT(LayoutFaults(form), IsEmpty());
    EXPECT_GT(form.GetClientRect().Width(), before.cx);
    EXPECT_GT(form.GetClientRect().Height(), before.cy);
    const CRect label = form.Item(kNameLabel).GetWindowRect();
    const CRect name = form.Item(kName).GetWindowRect();
    const CRect port = form.Item(kPort).GetWindowRect();
    EXPECT_GE(label.Width(), CClientDC(&form).GetTextExtent(form.GetDlgItemText(kNameLabel)).cx);
    // Read from right to left, the label stands to the right of its field, so its left edge is the
    // greater one.
    EXPECT_EQ(label.left > name.left, rightToLeft);
    // The fields line up at the edge where reading starts, the right one if mirrored and the left
    // one otherwise.
    EXPECT_EQ(rightToLeft ? name.right : name.left, rightToLeft ? port.right : port.left);
  }
}

TEST(Dialog, AsksForTheToolTipsOfItsControls) {
  Form form;
  form.Create();
  form.ShowWindow(SW_SHOW);
  EXPECT_EQ(ToolTipOf(form.Item(kTcp)), "<b>direct</b> & fast");
  EXPECT_EQ(ToolTipOf(form.Item(kUdp)), "");
}

TEST(DialogTemplate, NamesTheLineThatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"# nothing", "t: the template is empty"},
      {"label 1 0 0 9 9", "t:1: expected \"dialog\""},
      {"dialog 9 9\n\nknob 1 0 0 9 9", "t:3: unknown kind of control \"knob\""},
      {"dialog 9 9\nlabel 1 0 0 9", "t:2: expected a number"},
      {"dialog 9 9\nlabel 1 0 0 9 9 password", "t:2: unknown flag \"password\""},
      {"dialog 9 9 \"Title", "t:1: the text has no closing quote"},
  };
  for (const auto& entry : cases) {
    EXPECT_THAT([&] { win::ParseDialogTemplate("t", entry.first); },
                ThrowsMessage<CResourceException>(HasSubstr(entry.second)));
  }
  EXPECT_THROW(CDialog("no_such_dialog").DoModal(), CResourceException);
}

TEST(DialogTemplate, RightToLeftCoordinatesAreMirrored) {
  const auto dialog = win::ParseDialogTemplate("t", "dialog 100 50 rtl\nlabel - 70 5 20 8 \"#1\"");
  // The left edge becomes 100 - 70 - 20 = 10 and the right one 30, while top and bottom stay at 5
  // and 13.
  EXPECT_EQ(dialog.controls.at(0).rect, CRect(10, 5, 30, 13));
  // Inside quotes "#" begins no comment.
  EXPECT_EQ(dialog.controls.at(0).text, "#1");
}

TEST(DialogTemplate, EveryShippedOneLoadsWithItsPictures) {
  for (const os::FileInfo& file : os::ListDirectory(os::DataDirectory() + "resources/dialogs/")) {
    if (!file.name.ends_with(".dlg")) continue;
    for (const auto& control : win::LoadDialogTemplate(file.name.substr(0, file.name.rfind('.'))).controls) {
      // A picture counts as found when the bitmap reports the name it was asked for.
      EXPECT_EQ(CBitmap(control.picture).GetName(), control.picture) << file.name;
    }
  }
}

TEST(FontDialog, OffersOnlySizesWithinItsLimitsAndKeepsAnUninstalledFace) {
  // Size 40 is brought down to the upper limit of 22. One step up in the list leads to 21, and the
  // click turns bold on, while the unknown face and the last flag are kept.
  CFontDialog dialog({"No Such Face", 40, false, true}, 6, 22);
  OnNextDialog([](CDialog& shown) {
    EXPECT_EQ(shown.GetDlgItemText(CFontDialog::kSizeId), "22");
    Focus(shown.Item(CFontDialog::kSizeId));
    PressKey(VK_UP);
    Click(shown.Item(CFontDialog::kBoldId));
    EXPECT_THAT(LayoutFaults(shown), IsEmpty());
    SaveScreenshot(shown, "font");
    Click(shown.Item(IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetChoice(), (FontChoice{"No Such Face", 21, true, true}));
}

}  // namespace
}  // namespace korvo
