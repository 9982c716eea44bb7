/*
 * Works on paths as plain strings. Wildcard names are found in one left-to-right scan, CleanPath
 * normalises segments lexically in a single pass into an output string, and JoinPaths and
 * CleanURLPath build on CleanPath.
 */
#include "dsl/expr/http_path.h"

namespace vantor::dsl::expr {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::vector<std::string> ExtractHTTPWildcards(const std::string& path) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i + 1 < path.size()) {
    if (path[i] != '/' || path[i + 1] != '{') {
      ++i;
      continue;
    }
    size_t start = i + 2;
    // A "*" right after the brace is skipped. "/{**x}" fails because the second "*" is not a name
    // character.
    if (start < path.size() && path[start] == '*') ++start;
    size_t end = start;
    while (end < path.size() && IsNameChar(path[end])) ++end;
    // The name must be non-empty and closed at once by "}". On failure the scan moves on by one
    // character, so a later "/{" can still match.
    if (end > start && end < path.size() && path[end] == '}') {
      names.push_back(path.substr(start, end - start));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return names;
}

std::string CleanPath(const std::string& path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  std::string out;
  // Length of the leading ".." segments of an unrooted path; they cannot be removed.
  size_t dotdot = 0;
  size_t i = 0;
  const size_t n = path.size();
  if (rooted) {
    out = "/";
    i = 1;
    // dotdot marks how far ".." may cut back: the root "/" of a rooted path, or the leading ".."
    // run of an unrooted one. For example, "../.." gives dotdot 5.
    dotdot = 1;
  }
  while (i < n) {
    if (path[i] == '/') {
      ++i;
    } else if (path[i] == '.' && (i + 1 == n || path[i + 1] == '/')) {
      ++i;
    } else if (path[i] == '.' && path[i + 1] == '.' && (i + 2 == n || path[i + 2] == '/')) {
      i += 2;
      if (out.size() > dotdot) {
        // Cuts back to the last slash, but never below dotdot: "/a/b" becomes "/a", and "/a"
        // becomes "/".
        size_t cut = out.size() - 1;
        while (cut > dotdot && out[cut] != '/') --cut;
        out.resize(cut);
      } else if (!rooted) {
        if (!out.empty()) out += '/';
        out += "..";
        dotdot = out.size();
      }
    } else {
      // A separator is added unless out is only the root or still empty.
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out += '/';
      while (i < n && path[i] != '/') out += path[i++];
    }
  }
  return out.empty() ? "." : out;
}

std::string JoinPaths(const std::vector<std::string>& pieces) {
  std::string joined;
  bool any = false;
  for (const std::string& p : pieces) {
    if (p.empty()) continue;
    if (any) joined += '/';
    joined += p;
    any = true;
  }
  return any ? CleanPath(joined) : "";
}

std::string CleanURLPath(const std::string& path) {
  if (path.empty()) return "/";
  std::string rooted = path[0] == '/' ? path : "/" + path;
  std::string out = CleanPath(rooted);
  // "x/" gives "/x" while "/x/" keeps its slash; a result that already ends in "/" is left alone.
  if (path.size() >= 3 && path.back() == '/' && out.back() != '/') out += '/';
  return out;
}

}  // namespace vantor::dsl::expr
