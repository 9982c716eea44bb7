#pragma once
// Paths of the HTTP model: route wildcards, joining of path pieces and the cleaning of URL paths.
#include <string>
#include <vector>

namespace vantor::dsl::expr {

// The names of the wildcards of a path, in order, duplicates kept. A wildcard is a segment written
// "/{name}" or "/{*name}" with a name of ASCII letters, digits and underscores.
std::vector<std::string> ExtractHTTPWildcards(const std::string& path);

// Lexical normalisation of a slash-separated path: repeated slashes collapse, "." segments go,
// ".." removes the segment before it (and is dropped at the root), a trailing slash goes. An empty
// result reads ".".
std::string CleanPath(const std::string& path);

// The non-empty pieces joined with "/" and cleaned; "" when every piece is empty.
std::string JoinPaths(const std::vector<std::string>& pieces);

// A path as a request URL path: "" is "/", a leading "/" is added, the path is cleaned, and a
// trailing slash of an input of three or more characters is kept.
std::string CleanURLPath(const std::string& path);

}  // namespace vantor::dsl::expr
