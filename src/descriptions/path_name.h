#pragma once
// Names that become path segments of the files this family writes.
#include <string>

namespace vantor::descriptions {

// Throws vantor::Error unless `name` can be one path segment: not empty, no "/" or "\" (nor a
// NUL byte), not "." or "..". `what` names the value in the message ("schema名称").
void CheckPathName(const std::string& what, const std::string& name);

}  // namespace vantor::descriptions
