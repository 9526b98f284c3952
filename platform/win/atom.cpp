/*
 * Keeps a table of counted texts behind one mutex, where an atom is a slot's index plus one. Slots
 * are reused but never erased, since that would shift the numbers that others still hold.
 */
#include "platform/win/atom.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

namespace korvo {
namespace {

struct Slot {
  std::string name;
  int holders = 0;
};

std::mutex g_mutex;
std::vector<Slot> g_slots;  // atom 1 is the first

}  // namespace

GlobalAtom::GlobalAtom(std::string_view name) {
  if (name.empty()) return;
  const std::lock_guard lock(g_mutex);
  // The text is looked for first, even in slots without holders, so that it never occupies two;
  // only then is a free slot taken over, and only then does the table grow.
  auto slot = std::find_if(g_slots.begin(), g_slots.end(), [name](const Slot& s) { return s.name == name; });
  if (slot == g_slots.end())
    slot = std::find_if(g_slots.begin(), g_slots.end(), [](const Slot& s) { return s.holders == 0; });
  if (slot == g_slots.end()) {
    if (g_slots.size() == std::numeric_limits<ATOM>::max()) return;
    slot = g_slots.emplace(slot);
  }
  slot->name = name;
  ++slot->holders;
  atom_ = static_cast<ATOM>(slot - g_slots.begin() + 1);
}

GlobalAtom::~GlobalAtom() {
  const std::lock_guard lock(g_mutex);
  if (atom_ != 0) --g_slots[atom_ - 1].holders;
}

std::optional<std::string> GlobalGetAtomName(ATOM atom) {
  const std::lock_guard lock(g_mutex);
  if (atom == 0 || atom > g_slots.size() || g_slots[atom - 1].holders == 0) return std::nullopt;
  return g_slots[atom - 1].name;
}

}  // namespace korvo
