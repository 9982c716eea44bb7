#include "codegen/output_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "base/error.h"
#include "codegen/naming.h"

namespace vantor::codegen {
namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

bool Inside(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string ReadAll(const std::string& real, const std::string& shown) {
  std::ifstream in(real, std::ios::binary);
  if (!in) throw Error("无法读取文件 " + shown + ": " + Reason());
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw Error("无法读取文件 " + shown + ": " + Reason());
  return ss.str();
}

struct Owner {
  uid_t uid;
  gid_t gid;
};

// Writes `content` to a new hidden file in `folder` and returns its path. The name is short and
// fixed in length, so a target name near the file system's limit still fits.
std::string WriteTemp(const fs::path& folder, const std::string& content, mode_t mode,
                      const std::optional<Owner>& owner, const std::string& shown) {
  std::string tmpl = (folder / ".vantor-XXXXXX").string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) throw Error("无法写入文件 " + shown + ": " + Reason());
  auto fail = [&](const std::string& what) {
    const std::string reason = Reason();
    close(fd);
    unlink(tmpl.c_str());
    throw Error(what + " " + shown + ": " + reason);
  };
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("无法写入文件");
    }
    done += static_cast<size_t>(n);
  }
  if (fchmod(fd, mode) != 0) fail("无法设置文件权限");
  // The replacement belongs to whoever writes it; the edited file's owner and group are given
  // back when they differ, and when that is not allowed the edit is refused rather than
  // silently handing the file to someone else.
  if (owner && (owner->uid != geteuid() || owner->gid != getegid()) &&
      fchown(fd, owner->uid, owner->gid) != 0) {
    fail("文件属于其他用户或组，替换它会改变属主，没有修改");
  }
  if (close(fd) != 0) {
    const std::string reason = Reason();
    unlink(tmpl.c_str());
    throw Error("无法写入文件 " + shown + ": " + reason);
  }
  return tmpl;
}

// Moves `tmp` to `target` only when nothing is there; false when something is.
bool MoveIfAbsent(const std::string& tmp, const std::string& target, const std::string& shown) {
  if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the flag: a hard link is created exclusively too.
    if (link(tmp.c_str(), target.c_str()) == 0) {
      unlink(tmp.c_str());
      return true;
    }
  }
  const int saved = errno;
  unlink(tmp.c_str());
  if (saved == EEXIST) return false;
  errno = saved;
  throw Error("无法写入文件 " + shown + ": " + Reason());
}

}  // namespace

OutputFolder::OutputFolder(const std::string& dir) {
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) {
    throw Error("无法确定输出目录 \"" + dir +
                "\" 的位置（当前工作目录可能已被删除）: " + ec.message());
  }
  abs = abs.lexically_normal();
  shown_ = abs.string();
  while (shown_.size() > 1 && shown_.back() == '/') shown_.pop_back();
  fs::create_directories(shown_, ec);
  if (ec) throw Error("无法创建输出目录 " + shown_ + ": " + ec.message());
  char* resolved = realpath(shown_.c_str(), nullptr);
  if (resolved == nullptr) throw Error("无法打开输出目录 " + shown_ + ": " + Reason());
  real_ = resolved;
  free(resolved);
  fd_ = open(real_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw Error("无法打开输出目录 " + shown_ + ": " + Reason());
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const std::string reason = Reason();
    close(fd_);
    throw Error("无法锁定输出目录 " + shown_ + ": " + reason);
  }
}

OutputFolder::~OutputFolder() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

OutputFolder::Target OutputFolder::Resolve(const std::string& relative) const {
  for (unsigned char c : relative) {
    if (c < 0x20 || c == 0x7f) {
      throw Error("生成文件路径不合法: \"" + Printable(relative) + "\" 含有换行等控制字符");
    }
  }
  const fs::path rel = fs::path(relative).lexically_normal();
  if (relative.empty() || fs::path(relative).is_absolute()) {
    throw Error("生成文件路径不合法: \"" + relative + "\" 必须是输出目录内的相对路径");
  }
  if (rel.empty() || rel == "." || *rel.begin() == ".." || rel.filename().empty()) {
    throw Error("生成文件路径不合法: \"" + relative + "\" 超出了输出目录 " + shown_);
  }
  Target t;
  t.shown = (fs::path(shown_) / rel).string();
  fs::path real = real_;
  fs::path shown = shown_;
  bool missing = false;
  const size_t count = std::distance(rel.begin(), rel.end());
  size_t i = 0;
  for (const fs::path& part : rel) {
    const bool last = ++i == count;
    shown /= part;
    real /= part;
    if (missing) continue;
    struct stat st;
    if (lstat(real.c_str(), &st) != 0) {
      if (errno != ENOENT) throw Error("无法访问 " + shown.string() + ": " + Reason());
      missing = true;
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      char* resolved = realpath(real.c_str(), nullptr);
      if (resolved == nullptr) {
        throw Error("符号链接 " + shown.string() + " 指向不存在的位置，拒绝通过它写入");
      }
      real = resolved;
      free(resolved);
      if (!Inside(real.string(), real_)) {
        throw Error("符号链接 " + shown.string() + " 指向输出目录之外的 " + real.string() +
                    "，拒绝通过它写入");
      }
      if (stat(real.c_str(), &st) != 0) {
        throw Error("无法访问 " + shown.string() + ": " + Reason());
      }
    }
    if (!last && !S_ISDIR(st.st_mode)) {
      throw Error(shown.string() + " 不是文件夹，无法在其中生成 " + t.shown);
    }
    if (last && S_ISDIR(st.st_mode)) throw Error(t.shown + " 是文件夹，不是文件");
    if (last && !S_ISREG(st.st_mode)) throw Error(t.shown + " 不是普通文件");
  }
  t.real = real.string();
  t.exists = !missing;
  return t;
}

std::optional<std::string> OutputFolder::Current(const Target& target) const {
  if (auto it = by_real_.find(target.real); it != by_real_.end()) {
    return staged_[it->second].content;
  }
  if (!target.exists) return std::nullopt;
  if (auto it = read_.find(target.real); it != read_.end()) return it->second;
  return read_[target.real] = ReadAll(target.real, target.shown);
}

void OutputFolder::Stage(const Target& target, std::string content, std::string notice,
                         bool skip_if_present) {
  if (auto it = by_real_.find(target.real); it != by_real_.end()) {
    staged_[it->second].content = std::move(content);
    return;
  }
  Staged s;
  s.target = target;
  s.content = std::move(content);
  s.notice = std::move(notice);
  s.skip_if_present = skip_if_present;
  if (target.exists) {
    struct stat st;
    if (stat(target.real.c_str(), &st) != 0) {
      throw Error("无法访问 " + target.shown + ": " + Reason());
    }
    // Write permission for nobody says "leave this file alone", also to root.
    if ((st.st_mode & 0222) == 0) throw Error("文件 " + target.shown + " 是只读的，不会修改它");
    // Replacing by rename would leave the other names of the file with the old text.
    if (st.st_nlink > 1) {
      throw Error("文件 " + target.shown + " 有多个硬链接，替换它会断开这些链接，没有修改它");
    }
    if (access(target.real.c_str(), W_OK) != 0) {
      throw Error("没有权限修改文件 " + target.shown + ": " + Reason());
    }
    auto read = read_.find(target.real);
    s.old = read != read_.end() ? std::move(read->second) : ReadAll(target.real, target.shown);
    if (read != read_.end()) read_.erase(read);
    s.mode = st.st_mode & 07777;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
  }
  by_real_[target.real] = staged_.size();
  staged_.push_back(std::move(s));
}

std::vector<std::string> OutputFolder::Commit(std::ostream& notices) {
  std::vector<const Staged*> created, replaced;
  std::set<std::string> written;
  std::vector<const Staged*> announced;
  try {
    for (const Staged& s : staged_) {
      const fs::path real(s.target.real);
      std::error_code ec;
      fs::create_directories(real.parent_path(), ec);
      if (ec) {
        throw Error("无法创建文件夹 " + fs::path(s.target.shown).parent_path().string() + ": " +
                    ec.message());
      }
      std::optional<Owner> owner;
      if (s.old) owner = Owner{s.uid, s.gid};
      const std::string tmp =
          WriteTemp(real.parent_path(), s.content, s.mode, owner, s.target.shown);
      if (s.old) {
        if (rename(tmp.c_str(), s.target.real.c_str()) != 0) {
          const std::string reason = Reason();
          unlink(tmp.c_str());
          throw Error("无法写入文件 " + s.target.shown + ": " + reason);
        }
        replaced.push_back(&s);
      } else if (MoveIfAbsent(tmp, s.target.real, s.target.shown)) {
        created.push_back(&s);
      } else if (s.skip_if_present) {
        continue;  // someone else wrote it meanwhile: it stays theirs
      } else {
        throw Error("文件 " + s.target.shown + " 在生成过程中被别的程序创建，没有覆盖它");
      }
      written.insert(s.target.shown);
      announced.push_back(&s);
    }
  } catch (const Error&) {
    // Leave the folder as it was: nothing of a failed run stays behind.
    for (const Staged* s : created) unlink(s->target.real.c_str());
    for (const Staged* s : replaced) {
      try {
        const fs::path real(s->target.real);
        const std::string tmp =
            WriteTemp(real.parent_path(), *s->old, s->mode, Owner{s->uid, s->gid}, s->target.shown);
        if (rename(tmp.c_str(), s->target.real.c_str()) != 0) unlink(tmp.c_str());
      } catch (const Error&) {
      }
    }
    staged_.clear();
    by_real_.clear();
    throw;
  }
  for (const Staged* s : announced) notices << s->notice;
  staged_.clear();
  by_real_.clear();
  return {written.begin(), written.end()};
}

}  // namespace vantor::codegen
