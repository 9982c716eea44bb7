/*
 * Guards names that become single path segments.
 */
#include "descriptions/path_name.h"

#include "base/error.h"

namespace vantor::descriptions {

void CheckPathName(const std::string& what, const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    throw Error(what + "不合法: \"" + name +
                "\"，名称不能为空，不能包含\"/\"或\"\\\"，也不能是\".\"或\"..\"");
  }
}

}  // namespace vantor::descriptions
