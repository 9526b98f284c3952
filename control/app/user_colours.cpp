/*
 * Keeps one process-wide list of colours in the order they were added, duplicates included, until
 * it is cleared.
 */
#include "control/app/user_colours.h"

namespace korvo {
namespace {

std::vector<std::string> g_userColours;

}  // namespace

const std::vector<std::string>& GetUserColours() { return g_userColours; }

void AddUserColour(std::string colour) { g_userColours.push_back(std::move(colour)); }

void ClearUserColours() { g_userColours.clear(); }

}  // namespace korvo
