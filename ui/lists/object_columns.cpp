/*
 * Turns a world's three comma-separated lists into the columns of an object list, and works out
 * what width is left for the name.
 */
#include "ui/lists/object_columns.h"

#include <algorithm>

#include "platform/os/strings.h"

namespace korvo {
namespace {

/** As many as an object's record has slots. */
constexpr std::size_t kMaxTags = 9;
constexpr int kWholeWidth = 100;

}  // namespace

ObjectColumns ObjectColumns::Parse(std::string_view titles, std::string_view tags, std::string_view widths) {
  const std::vector<std::string_view> title = Split(titles, ',');
  const std::vector<std::string_view> tag = Split(tags, ',');
  const std::vector<std::string_view> width = Split(widths, ',');

  ObjectColumns result;
  for (std::size_t at = 0; at < std::min(title.size(), kMaxTags); ++at) {
    // The last title ends the list only if it is empty; before it, the shorter of tags and widths
    // does. Titles "A,B,C" with two tags keep just A, because at index 1 the sum 1 + 1 meets 2.
    const bool ended =
        at + 1 == title.size() ? title[at].empty() : at + 1 == std::min(tag.size(), width.size());
    if (ended) break;
    result.columns.push_back(
        {std::string(title[at]), std::string(tag[at]), std::clamp(LeadingInt(width[at]), 0, kWholeWidth)});
  }
  for (std::size_t at = 0; at < std::min(tag.size(), kMaxTags) && !tag[at].empty(); ++at) {
    result.requestedTags.emplace_back(tag[at]);
  }
  return result;
}

// Columns of 30 and 20 leave 50; 80 and 70 leave 0, not -50.
int ObjectColumns::GetNamePercent() const {
  int left = kWholeWidth;
  for (const Column& column : columns) left -= column.percent;
  return std::max(left, 0);
}

}  // namespace korvo
