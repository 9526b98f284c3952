/*
 * Builds the popup menu from the stage's present state and runs the one action that is chosen.
 * Each item is added along with a closure, and the item's number leads back to that closure once
 * the menu has closed.
 */
#include "platform/mv3d/view/view_menu.h"

#include "platform/mv3d/stage/stage.h"
#include "platform/mv3d/view/texts.h"
#include "platform/win/menu.h"
#include "platform/win/text.h"

namespace korvo::mv3d {
namespace {

constexpr int kFullMenu = 2;
constexpr int kMaxViewpoints = 20;
constexpr std::size_t kMaxLabelBytes = 60;

struct GaitItem {
  Gait gait;
  Text text;
};
constexpr GaitItem kGaitItems[] = {
    {Gait::kWalk, kWalkText}, {Gait::kFly, kFlyText}, {Gait::kExamine, kExamineText}};

}  // namespace

void RunViewMenu(Stage& stage, CWnd& owner, CPoint point) {
  CMenu menu;
  std::vector<std::function<void()>> actions;
  const auto add = [&](std::string_view label, std::function<void()> action, bool enabled = true) {
    // The number is the count after the push, so it starts at 1, because TrackPopupMenu returns 0
    // when nothing is chosen. Three viewpoints make the return item number 4, which is actions[3].
    // The separator has no action and takes no number.
    actions.push_back(std::move(action));
    menu.AppendMenu(enabled ? MF_STRING : MF_GRAYED, static_cast<UINT>(actions.size()), label);
  };
  const auto translate = [&](const Text& text) { return Translate(text, stage.localDirectory()); };

  for (const NodePtr& viewpoint : stage.NamedViewpoints()) {
    if (menu.GetMenuItemCount() == kMaxViewpoints) break;
    add(CutToBytes(Inside(viewpoint).Get<std::string>("description"), kMaxLabelBytes),
        [viewpoint] { viewpoint->getEventIn("set_bind").setValue(true); });
  }
  add(translate(kReturnText), [&] { stage.ReturnToViewpoint(); });

  if (stage.menuMode() >= kFullMenu) {
    const Viewer& viewer = stage.viewer();
    menu.AppendMenu(MF_SEPARATOR);
    for (const GaitItem& item : kGaitItems) {
      if (!viewer.Allows(item.gait)) continue;
      // The gait in use is greyed, as choosing it would change nothing.
      add(
          translate(item.text), [&] { stage.ChooseGait(item.gait); }, item.gait != viewer.gait());
    }
    const bool lit = viewer.headlight();
    add(translate(lit ? kHeadlightOffText : kHeadlightOnText),
        [&stage, lit] { stage.ChooseHeadlight(!lit); });
  }

  // Holds a reference while the menu is open and the action runs, so that the stage outlives both.
  const ComPtr<Stage> alive(&stage);
  if (const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, point, &owner)) actions[chosen - 1]();
}

}  // namespace korvo::mv3d
