#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvo {

/** The columns that a world gives an object list after that of the name. */
struct ObjectColumns {
  struct Column {
    std::string title;
    std::string tag;  ///< the attribute that it shows
    int percent = 0;  ///< of the list's width
  };

  /** From three comma-separated lists. The columns end, one early, where the tags or the widths run out
   *  before the titles. */
  static ObjectColumns Parse(std::string_view titles, std::string_view tags, std::string_view widths);

  /** What the columns leave of the width. */
  int GetNamePercent() const;

  std::vector<Column> columns;
  /** The attributes to ask for. A world may name more than it has columns, for its objects' models. */
  std::vector<std::string> requestedTags;
};

}  // namespace korvo
