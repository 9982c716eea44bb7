#pragma once
// `vantor init NAME`: a new description folder to start from, which `validate` and every
// generator accept as it is.
#include <iosfwd>
#include <string>
#include <vector>

namespace vantor::descriptions {

// Writes the folder `drumes_root` + `name` (the root carries its trailing separator): project.yaml
// with every field, one attribute, one schema, one service with one method and its HTTP API file.
// Throws Error, writing nothing, when the name cannot name a project (lower-case letters, digits
// and "-", starting with a letter) or the folder exists. Returns the sorted absolute paths written.
// `templates` is a folder of section template overrides, or "".
std::vector<std::string> Init(const std::string& drumes_root, const std::string& name,
                              std::ostream& notices, const std::string& templates = "");

}  // namespace vantor::descriptions
