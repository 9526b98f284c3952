// Letting time pass, and answering dialogs and menus.

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <set>
#include <thread>

#include "platform/os/clock.h"
#include "platform/win/application.h"
#include "platform/win/qt/peer.h"
#include "tests/support/eventually.h"
#include "tests/support/ui/ui.h"
#include "tests/support/ui/user.h"

namespace korvo::test {
namespace {

constexpr os::Ticks kPatience = 10 * 60 * os::kTicksPerSecond;
// Without any timer only another thread can end the wait, and that takes real time.
constexpr std::chrono::milliseconds kRealPause{1};
// Real pauses use up the same patience as the clock: at 100 ticks for each pause of a millisecond,
// 600,000 ticks last for some 6000 pauses.
constexpr os::Ticks kPatiencePerPause = 100;

// What ActWhileIdle has to remember from one turn to the next. ForgetAnswers resets it as a whole.
struct User {
  std::deque<std::function<void(CDialog&)>> dialogAnswers;
  std::deque<std::function<void(CMenu&)>> menuAnswers;
  std::set<HWND> answeredDialogs;
  // The menu or dialog of the previous turn. It is compared but not dereferenced, so it may point
  // to something that is gone.
  const void* awaited = nullptr;
  os::Ticks waited = 0;
} g_user;

template <class Answer>
Answer TakeFirst(std::deque<Answer>& answers) {
  // The answer leaves the queue before it runs, so it can add further answers or open a dialog
  // that takes the next one.
  Answer answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

bool AnswerMenu(CMenu* menu) {
  if (menu == nullptr || g_user.menuAnswers.empty()) return false;
  Pump();
  // The messages just delivered may have closed the menu or opened another. The answer then stays
  // in the queue, and the next turn looks afresh.
  if (GetTrackedMenu() != menu) return true;
  TakeFirst(g_user.menuAnswers)(*menu);
  EndMenu();
  return true;
}

bool AnswerDialog(CDialog* dialog) {
  // A dialog without a title bar is only there to carry a menu.
  if (dialog == nullptr || (dialog->GetStyle() & WS_CAPTION) == 0 || g_user.dialogAnswers.empty())
    return false;
  const HWND handle = dialog->GetSafeHwnd();
  // A dialog gets one answer. If it stays open after that, this returns false and time passes,
  // which keeps the remaining answers for later dialogs. The handle is noted before anything runs
  // that could lead back here through a nested loop.
  if (!g_user.answeredDialogs.insert(handle).second) return false;
  const auto answer = TakeFirst(g_user.dialogAnswers);
  Pump();
  if (IsWindow(handle)) answer(*dialog);
  return true;
}

// Ends the innermost wait after reporting what was on the screen, so that a stuck test fails
// instead of hanging.
void GiveUp(const CMenu* menu, CDialog* dialog) {
  if (menu != nullptr) {
    ADD_FAILURE() << "Nothing closed the menu " << testing::PrintToString(MenuTexts(*menu));
    EndMenu();
  } else if (dialog != nullptr) {
    std::string texts;
    for (const CWnd* control : dialog->GetChildren()) texts += " \"" + control->GetWindowText() + "\"";
    ADD_FAILURE() << "Nothing closed the dialog " << dialog->GetTemplateName() << ":" << texts;
    dialog->EndDialog(IDCANCEL);
  } else {
    ADD_FAILURE() << "Nothing ended the message loop";
    PostQuitMessage(1);
  }
}

void LetTimePass() {
  // The clock moves exactly to the next timer, so none is passed over. Delivering it is left to
  // the message loop that called.
  if (const auto wait = TimeToNextTimer()) {
    os::ManualClock::Current()->Advance(*wait);
    g_user.waited += *wait;
  } else {
    std::this_thread::sleep_for(kRealPause);
    g_user.waited += kPatiencePerPause;
  }
}

}  // namespace

void Pump() { PumpMessages(); }

void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const os::Ticks end = os::NowTicks() + limit.count();
  // Pumping comes before each check, also after the last step, so a timer due exactly at the limit
  // is still delivered. With a limit of 1000 and timers at 400 and 900, the clock moves by 400,
  // 500 and 100. Without a timer it goes to the end in one step.
  for (Pump(); !done(); Pump()) {
    const os::Ticks left = end - os::NowTicks();
    if (left <= 0) return false;
    os::ManualClock::Current()->Advance(std::min(left, TimeToNextTimer().value_or(left)));
  }
  return true;
}

bool PumpUntil(const std::function<bool()>& done) {
  return Eventually([&] {
    Pump();
    return done();
  });
}

void OnNextDialog(std::function<void(CDialog&)> answer) { g_user.dialogAnswers.push_back(std::move(answer)); }

void AnswerNextDialog(UINT buttonId) {
  OnNextDialog([buttonId](CDialog& dialog) { Click(dialog.Item(buttonId)); });
}

void OnNextMenu(std::function<void(CMenu&)> answer) { g_user.menuAnswers.push_back(std::move(answer)); }

void ChooseInNextMenu(UINT commandId) {
  OnNextMenu([commandId](CMenu&) { ChooseMenuItem(commandId); });
}

CDialog* TopModalDialog() { return dynamic_cast<CDialog*>(win::WindowOf(QApplication::activeModalWidget())); }

void ActWhileIdle() {
  CMenu* menu = GetTrackedMenu();
  CDialog* dialog = TopModalDialog();
  const void* awaited = menu != nullptr ? static_cast<void*>(menu) : dialog;
  // Patience belongs to one wait: when another menu or dialog comes to the front, the count starts
  // again.
  if (std::exchange(g_user.awaited, awaited) != awaited) g_user.waited = 0;
  if (AnswerMenu(menu) || AnswerDialog(dialog)) {
    g_user.waited = 0;
  } else if (g_user.waited <= kPatience) {
    LetTimePass();
  } else {
    // Reset before giving up, so whatever is waited for next has its full time.
    g_user.waited = 0;
    GiveUp(menu, dialog);
  }
}

void ForgetAnswers() {
  EXPECT_EQ(g_user.dialogAnswers.size(), 0U) << "An expected dialog never opened";
  EXPECT_EQ(g_user.menuAnswers.size(), 0U) << "An expected menu never opened";
  g_user = {};
}

}  // namespace korvo::test
