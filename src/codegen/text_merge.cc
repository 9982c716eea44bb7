/*
 * Wraps libgit2 for three jobs on in-memory text: a three-way merge that reports whether it was
 * clean, a unified diff against a possibly missing file, and the git blob id of a text. Each entry
 * first makes sure the library is initialised. Any libgit2 failure becomes a Fault carrying
 * libgit2's last error message.
 */
#include "codegen/text_merge.h"

#include <git2.h>

#include "base/error.h"

namespace vantor::codegen {
namespace {

// libgit2 keeps global state that must be set up once per process; it is never torn down.
void Init() {
  // A function-local static is initialised once, even with concurrent first calls.
  static const int once = git_libgit2_init();
  (void)once;
}

[[noreturn]] void Fail(const std::string& what) {
  const git_error* e = git_error_last();
  // Falls back to "libgit2" when no error message was recorded.
  throw Fault(what + ": " + (e != nullptr && e->message != nullptr ? e->message : "libgit2"));
}

// The input points into text without copying it, so text must outlive the merge call; mode 0100644
// marks a regular file.
git_merge_file_input Input(const std::string& text, const char* path) {
  git_merge_file_input in;
  git_merge_file_input_init(&in, GIT_MERGE_FILE_INPUT_VERSION);
  in.ptr = text.data();
  in.size = text.size();
  in.path = path;
  in.mode = 0100644;
  return in;
}

}  // namespace

MergeResult MergeTexts(const std::string& base, const std::string& ours, const std::string& theirs,
                       const std::string& path) {
  Init();
  const git_merge_file_input b = Input(base, path.c_str());
  const git_merge_file_input o = Input(ours, path.c_str());
  const git_merge_file_input t = Input(theirs, path.c_str());
  git_merge_file_options opts;
  git_merge_file_options_init(&opts, GIT_MERGE_FILE_OPTIONS_VERSION);
  // The labels appear in conflict markers; the strings must stay alive until git_merge_file
  // returns, since opts holds only their pointers.
  const std::string our_label = "yours:" + path;
  const std::string their_label = "generated:" + path;
  opts.our_label = our_label.c_str();
  opts.their_label = their_label.c_str();
  git_merge_file_result result{};
  if (git_merge_file(&result, &b, &o, &t, &opts) != 0) Fail("merging " + path);
  MergeResult out;
  out.text.assign(result.ptr != nullptr ? result.ptr : "", result.len);
  // A merge with conflicts still returns text, with conflict markers, and clean false.
  out.clean = result.automergeable != 0;
  git_merge_file_result_free(&result);
  return out;
}

std::string UnifiedDiff(const std::string* before, const std::string& after,
                        const std::string& path) {
  Init();
  // A null before means the file did not exist; identical texts give "" without calling libgit2.
  if (before != nullptr && *before == after) return "";
  git_diff_options opts;
  git_diff_options_init(&opts, GIT_DIFF_OPTIONS_VERSION);
  // Forces a text diff even when the content looks binary.
  opts.flags |= GIT_DIFF_FORCE_TEXT;
  git_patch* patch = nullptr;
  // A null buffer is a missing file: the header then names /dev/null.
  if (git_patch_from_buffers(&patch, before ? before->data() : nullptr, before ? before->size() : 0,
                             before ? path.c_str() : nullptr, after.data(), after.size(),
                             path.c_str(), &opts) != 0) {
    Fail("diffing " + path);
  }
  git_buf buf{};
  const int rc = git_patch_to_buf(&buf, patch);
  git_patch_free(patch);
  if (rc != 0) Fail("diffing " + path);
  std::string text(buf.ptr != nullptr ? buf.ptr : "", buf.size);
  git_buf_dispose(&buf);
  // git's own header line ("diff --git a/x b/x") says nothing the ---/+++ lines do not.
  if (text.rfind("diff --git ", 0) == 0) {
    size_t minus = text.find("\n--- ");
    if (minus != std::string::npos) text.erase(0, minus + 1);
  }
  return text;
}

// Returns the id git would give a blob with these bytes, as GIT_OID_HEXSZ hex characters, so equal
// texts get equal ids.
std::string ContentId(const std::string& text) {
  Init();
  git_oid oid;
  if (git_odb_hash(&oid, text.data(), text.size(), GIT_OBJECT_BLOB) != 0) Fail("hashing");
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, &oid);
  return hex;
}

}  // namespace vantor::codegen
