#pragma once
// Line-based text operations regeneration needs, done by libgit2 (the merge and diff engine git
// itself uses, so conflicts look exactly as a user knows them from git): three-way merge, unified
// diffs and content ids.
#include <string>

namespace vantor::codegen {

struct MergeResult {
  std::string text;  // with standard conflict markers where both sides changed the same lines
  bool clean = false;
};

// Merges the user's edits (`ours`, against `base`) with a new generation (`theirs`). The
// markers are labelled "yours" and "generated" and name `path`.
MergeResult MergeTexts(const std::string& base, const std::string& ours, const std::string& theirs,
                       const std::string& path);

// A unified diff (3 lines of context) from `before` to `after`, headed "a/PATH" and "b/PATH";
// "/dev/null" stands for a missing side. Empty when the texts are equal.
std::string UnifiedDiff(const std::string* before, const std::string& after,
                        const std::string& path);

// The git blob id of `text` (what `git hash-object` prints), as 40 hex digits.
std::string ContentId(const std::string& text);

}  // namespace vantor::codegen
