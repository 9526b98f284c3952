// The list view, and the client with its windows in a crowded place. Only the client's processor time counts.

#include <cmath>

#include "bench/bench.h"
#include "platform/os/strings.h"
#include "platform/win/application.h"
#include "platform/win/frame_wnd.h"
#include "tests/support/session/client_fixture.h"
#include "ui/layout/layout_wnd.h"

namespace korvo::bench {
namespace {

constexpr int kFew = 200;
constexpr int kMany = 2000;
constexpr int kRuns = 5;
constexpr int kBatch = 20;
constexpr int kBatches = 301;

constexpr int kCrowd = 1000;
constexpr int kMoving = 100;
constexpr int kCyclesTimed = 50;
constexpr int kMostCycles = 3000;
constexpr os::Ticks kCycleMs = 200;

/** Different for each number, and in no order. */
std::string NameOf(int number) { return Format("member %d", number * 7919 % 10'007); }

// Members are constructed in the order of declaration, so both variables are set before the window
// system starts.
struct OffScreen {
  test::ScopedVariable platform{"QT_QPA_PLATFORM", "offscreen"};
  test::ScopedVariable remarks{"QT_LOGGING_RULES", "default.warning=false"};
  WindowSystem windows{"korvo-bench"};
};

using RowOperation = void (*)(CListCtrl& list, int rows, int number);

double SecondsFor(RowOperation operation, int rows) {
  CFrameWnd frame;
  frame.Create("", {400, 340}, "");
  CListCtrl list;
  list.Create(WS_VISIBLE | LVS_REPORT | LVS_SORTASCENDING, {0, 0, 400, 300}, &frame);
  list.InsertColumn("Nickname", 300);
  for (int row = 0; row < rows; ++row) list.InsertItem(0, NameOf(row), -1, row);
  frame.ShowWindow(SW_SHOW);
  PumpMessages();
  int number = 0;
  return Median(kBatches, [&] {
    const double seconds = CpuSeconds([&] {
      for (int each = 0; each < kBatch; ++each) operation(list, rows, ++number);
    });
    // Takes out, untimed, what Insert has added, so that each batch starts with the same number of
    // rows. Added rows carry `rows` as their number, which the first ones, 0 to rows - 1, do not
    // have. After Find and Change there is nothing to delete, and the loop ends at once.
    while (list.DeleteItem(list.FindItem(rows))) {
    }
    return seconds;
  });
}

double Slowdown(RowOperation operation) {
  const OffScreen screen;
  return Median(kRuns, [&] { return SecondsFor(operation, kMany) / SecondsFor(operation, kFew); });
}

// 31 shares no factor with 200 or 2,000, so every row has its turn before one repeats. Among 200
// rows, number 7 picks row 217 % 200 = 17.
void Find(CListCtrl& list, int rows, int number) { list.FindItem(number * 31 % rows); }
void Change(CListCtrl& list, int rows, int number) {
  list.SetItemText(number * 31 % rows, 1, NameOf(number));
}
void Insert(CListCtrl& list, int rows, int number) { list.InsertItem(0, NameOf(kMany + number), -1, rows); }

/** Some interests, as a member publishes them. */
std::string PublishedInterests() {
  // Lets a member enter a network of its own and reads back what the community holds for it, which
  // the bots then carry. Empty if the member could not enter.
  test::TestNetwork network;
  test::TestMember member(network, "Ada", {.publicInfo = {{"int", "looms"}}});
  return member.Enter() ? network.community().FindAvatar(member.id())->publicInfo : "";
}

/** The client with its panes showing, before a place full of members. */
class CrowdedPlace {
 public:
  explicit CrowdedPlace(int members) : members_(members) {
    test::ConfigureClient(network_, "Me");
    Settings().SetInt("[MultiUser]avatarHorizonCount", kMoving);
    server::BotEntry bot{.place = "Plaza", .publicInfo = PublishedInterests()};
    for (int member = 0; member < members; ++member) {
      bot.nickname = NameOf(member);
      bots_.push_back(network_.community().AddBot(bot));
    }
    Settings().SetInt("[User]loadState", kLoadGroupData);
    // The cycles that load the layout run here, so their time is not part of Enter.
    layout_.ApplyFrameSizes();
    while (layout_.IsLoading()) Cycle();
  }

  /** The time from the login until everybody is listed and the public chat knows its members. */
  double Enter() {
    double seconds = CpuSeconds([this] { model_.RequestOpenSession(true); });
    // HasEntered walks the whole list, but outside the timed part. After 3,000 cycles, or 600
    // seconds of the network's time, the entry counts as failed.
    for (int cycle = 0; cycle < kMostCycles; ++cycle) {
      seconds += Cycle();
      if (HasEntered()) return seconds;
    }
    return NAN;
  }

  /** The time of one cycle in which the first members take a step. */
  double MoveSome(int step) {
    model_.SetMyPosition({});
    for (int member = 0; member < kMoving; ++member) {
      // Cleared before the move, so that SawThemMove reports this cycle's step and not an earlier
      // one.
      model_.ClearHandleFlag(KeyOf(member), kHandleMoved);
      network_.community().MoveBot(bots_[member], {.at = {member * 10, 0, step * 10}});
    }
    return Cycle();
  }

  bool SawThemMove() const {
    for (int member = 0; member < kMoving; ++member) {
      if (!model_.TestHandleFlag(KeyOf(member), kHandleMoved)) return false;
    }
    return true;
  }

 private:
  double Cycle() {
    // The network's step lies outside the timing; only the pumping of messages is charged to the
    // client.
    network_.Step(kCycleMs);
    return CpuSeconds(PumpMessages);
  }

  ModelKey KeyOf(int member) const { return model_.FindHandleByName(NameOf(member), kHandleAvatar); }

  bool HasEntered() const {
    const CListCtrl& list = *CKorvoListTabCtrl::GetInstance()->GetList(kTabAvatars);
    // The client is listed beside the members, so 2,000 members need at least 2,001 rows.
    if (list.GetItemCount() <= members_) return false;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      // A row counts as complete once its second column is filled; the client's own row is exempt.
      if (list.GetItemText(row, 0) != "Me" && list.GetItemText(row, 1).empty()) return false;
    }
    return model_.TestHandleFlag(model_.GetPublicGroupKey(), kHandleMemberListKnown);
  }

  const int members_;
  std::vector<server::Id> bots_;
  test::TestNetwork network_;
  // The members below are built from shell_, and model_ from uiCtrl_ as well, so this order has to
  // stay.
  test::TestShell shell_;
  CKorvoUICtrl uiCtrl_{shell_};
  CKorvoObjectList model_{shell_, uiCtrl_};
  CKorvoLayoutWnd layout_{&shell_};
  CKorvoChatDataWnd chatData_{shell_};
};

// Bases are constructed from left to right, so InitApp runs with the screen and the fresh home in
// place.
struct StartedApp : OffScreen, test::FreshHome {
  StartedApp() { TheApp().InitApp(); }
};

double EnterRatio() {
  const StartedApp app;
  return Median(kRuns, [] {
    // The temporary place is destroyed at the end of this statement, so the small and the large
    // one never exist together.
    const double few = CrowdedPlace(kFew).Enter();
    return CrowdedPlace(kMany).Enter() / few;
  });
}

// The mean, because only every fifth cycle ticks the lists.
double PercentOfCycle() {
  const StartedApp app;
  CrowdedPlace place(kCrowd);
  if (std::isnan(place.Enter())) return NAN;
  // The first 50 cycles warm up and are not counted. The step number runs on through both loops,
  // so each timed cycle still moves the members to a new position.
  int step = 0;
  while (step < kCyclesTimed) place.MoveSome(++step);
  double seconds = 0;
  for (int cycle = 0; cycle < kCyclesTimed; ++cycle) {
    seconds += place.MoveSome(++step);
    if (!place.SawThemMove()) return NAN;
  }
  // Mean seconds become milliseconds, then a share of the cycle: 0.25 s over 50 cycles is 5 ms, or
  // 2.5 % of 200 ms.
  return seconds / kCyclesTimed * 1000 / kCycleMs * 100;
}

// A list that walked its rows would take ten times as long.
constexpr double kRowTarget = 3;

const Registration kFind({"win/list-find", "finding a row among 2,000, over among 200", Bound::kAtMost,
                          kRowTarget, "x", [] { return Slowdown(Find); }});
const Registration kChange({"win/list-change", "changing a row among 2,000, over among 200", Bound::kAtMost,
                            kRowTarget, "x", [] { return Slowdown(Change); }});
const Registration kInsert({"win/list-insert", "inserting a row among 2,000, over among 200", Bound::kAtMost,
                            kRowTarget, "x", [] { return Slowdown(Insert); }});
// Ten times the members cost about 10 times as much if the work grows in step with them, and about
// 100 times if it grows with their square. A target of 15 tells the two apart.
const Registration kEnter({"client/enter", "the whole client entering a scene of 2,000, over one of 200",
                           Bound::kAtMost, 15, "x", EnterRatio});
const Registration kCycle({"client/cycle",
                           "one main-loop cycle, 1,000 members listed and 100 moving, of 200 ms",
                           Bound::kAtMost, 5, "%", PercentOfCycle});

}  // namespace
}  // namespace korvo::bench
