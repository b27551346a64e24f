// The picture list a widget reports (GetPictures): its non-empty picture names joined by
// CR LF, in the order given.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zv {

inline std::string JoinPictureNames(std::initializer_list<std::string_view> names) {
  std::string list;
  for (std::string_view name : names) {
    if (name.empty()) continue;
    if (!list.empty()) list += "\r\n";
    list += name;
  }
  return list;
}

}  // namespace zv
