#include "codegen/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string_view>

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

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

constexpr char kTempPrefix[] = ".vantor-";
constexpr size_t kTempLetters = 6;

bool IsOurTemporary(std::string_view name) {
  const std::string_view prefix = kTempPrefix;
  if (name.size() != prefix.size() + kTempLetters || name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (char c : name.substr(prefix.size())) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string TempName() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kTempLetters];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Only the uniqueness matters, which O_EXCL checks anyway.
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(std::rand());
  }
  std::string name = kTempPrefix;
  for (unsigned char b : bytes) name += kLetters[b % (sizeof kLetters - 1)];
  return name;
}

std::string ReadAll(int fd, const std::string& shown) {
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Error("无法读取文件 " + shown + ": " + Reason());
    if (n == 0) return text;
    text.append(buf, static_cast<size_t>(n));
  }
}

struct Owner {
  uid_t uid;
  gid_t gid;
};

// Writes `content` to a new hidden file in the folder `dir` and returns its name. The name is
// short and fixed in length, so a target name near the file system's limit still fits. A new
// file is created with `mode` and the umask applies; an edit's replacement gets the edited
// file's mode and owner.
std::string WriteTemp(int dir, const std::string& content, mode_t mode,
                      const std::optional<Owner>& owner, const std::string& shown) {
  std::string name;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    name = TempName();
    fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                owner ? 0600 : mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw Error("无法写入文件 " + shown + ": " + Reason());
  auto fail = [&](const std::string& what) {
    const std::string reason = Reason();
    close(fd);
    unlinkat(dir, name.c_str(), 0);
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
  if (owner) {
    if (fchmod(fd, mode) != 0) fail("无法设置文件权限");
    // The replacement belongs to whoever writes it; the edited file's owner and group are given
    // back when they differ, and when that is not allowed the edit is refused rather than
    // silently handing the file to someone else.
    if ((owner->uid != geteuid() || owner->gid != getegid()) &&
        fchown(fd, owner->uid, owner->gid) != 0) {
      fail("文件属于其他用户或组，替换它会改变属主，没有修改");
    }
  }
  if (close(fd) != 0) {
    const std::string reason = Reason();
    unlinkat(dir, name.c_str(), 0);
    throw Error("无法写入文件 " + shown + ": " + reason);
  }
  return name;
}

// Writes `content` and renames it to `name` in `dir`. The temporary file goes into `root` (the
// locked folder, where the next run looks for what a killed run left), or into `dir` itself when
// the two are on different file systems. With `replace`, an existing file is replaced; otherwise
// the file is created only when nothing is there, and false tells that something was.
bool Put(int root, int dir, const std::string& name, const std::string& content, mode_t mode,
         const std::optional<Owner>& owner, bool replace, const std::string& shown) {
  int tmp_dir = root;
  std::string tmp = WriteTemp(tmp_dir, content, mode, owner, shown);
  for (;;) {
    int rc = replace ? renameat(tmp_dir, tmp.c_str(), dir, name.c_str())
                     : renameat2(tmp_dir, tmp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the flag: a hard link is created exclusively too.
      rc = linkat(tmp_dir, tmp.c_str(), dir, name.c_str(), 0);
      if (rc == 0) unlinkat(tmp_dir, tmp.c_str(), 0);
    }
    if (rc == 0) return true;
    const int saved = errno;
    unlinkat(tmp_dir, tmp.c_str(), 0);
    if (saved == EXDEV && tmp_dir != dir) {
      tmp_dir = dir;
      tmp = WriteTemp(tmp_dir, content, mode, owner, shown);
      continue;
    }
    if (saved == EEXIST && !replace) return false;
    errno = saved;
    throw Error("无法写入文件 " + shown + ": " + Reason());
  }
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
  // A failed run removes the folders it created, also while a second run waits for its lock:
  // the second run then finds its folder gone and starts again.
  for (int attempt = 0;; ++attempt) {
    std::string made;
    for (const fs::path& part : fs::path(shown_)) {
      made = (fs::path(made) / part).string();
      if (mkdir(made.c_str(), 0777) == 0) {
        created_.push_back(made);
      } else if (errno != EEXIST) {
        throw Error("无法创建输出目录 " + shown_ + ": " + Reason());
      }
    }
    char* resolved = realpath(shown_.c_str(), nullptr);
    if (resolved == nullptr && errno == ENOENT && attempt < 100) continue;
    if (resolved == nullptr) throw Error("无法打开输出目录 " + shown_ + ": " + Reason());
    real_ = resolved;
    free(resolved);
    fd_ = open(real_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && attempt < 100) continue;
    if (fd_ < 0) throw Error("无法打开输出目录 " + shown_ + ": " + Reason());
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const std::string reason = Reason();
      close(fd_);
      fd_ = -1;
      throw Error("无法锁定输出目录 " + shown_ + ": " + reason);
    }
    struct stat held, named;
    if (fstat(fd_, &held) == 0 && stat(real_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      break;
    }
    close(fd_);
    fd_ = -1;
    if (attempt >= 100) throw Error("无法锁定输出目录 " + shown_ + ": 它不断被删除");
  }
  RemoveStaleTemporaries();
}

OutputFolder::~OutputFolder() {
  if (!committed_) {
    // Only empty folders go: whatever another program put there meanwhile stays.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) rmdir(it->c_str());
  }
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

void OutputFolder::RemoveStaleTemporaries() const {
  const int copy = dup(fd_);
  if (copy < 0) return;
  DIR* d = fdopendir(copy);
  if (d == nullptr) {
    close(copy);
    return;
  }
  rewinddir(d);
  std::vector<std::string> stale;
  while (const dirent* e = readdir(d)) {
    if (IsOurTemporary(e->d_name)) stale.push_back(e->d_name);
  }
  closedir(d);
  // Under the lock no run of ours is writing here: a file of this name is left over.
  for (const std::string& name : stale) {
    struct stat st;
    if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      unlinkat(fd_, name.c_str(), 0);
    }
  }
}

int OutputFolder::OpenParent(const std::string& inner, const std::string& shown,
                             std::vector<std::pair<int, std::string>>* made) const {
  const fs::path rel(inner);
  fs::path shown_dir = shown_;
  int dir = dup(fd_);
  if (dir < 0) throw Error("无法打开输出目录 " + shown_ + ": " + Reason());
  for (const fs::path& part : rel.parent_path()) {
    shown_dir /= part;
    int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && made != nullptr) {
      if (mkdirat(dir, part.c_str(), 0777) == 0) {
        made->emplace_back(dup(dir), part.string());
      } else if (errno != EEXIST) {
        const std::string reason = Reason();
        close(dir);
        throw Error("无法创建文件夹 " + shown_dir.string() + ": " + reason);
      }
      next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    const int saved = errno;
    close(dir);
    if (next < 0) {
      struct stat st;
      errno = saved;
      if (saved == ELOOP || (lstat(shown_dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) {
        throw Error("符号链接 " + shown_dir.string() + " 在生成过程中出现，拒绝通过它写入 " +
                    shown);
      }
      if (saved == ENOTDIR) {
        throw Error(shown_dir.string() + " 不是文件夹，无法在其中生成 " + shown);
      }
      throw Error("无法访问 " + shown_dir.string() + ": " + Reason());
    }
    dir = next;
  }
  return dir;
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
  t.inner = real.lexically_relative(real_).string();
  t.exists = !missing;
  return t;
}

std::optional<std::string> OutputFolder::Current(const Target& target, bool staged) const {
  if (auto it = by_real_.find(target.real); it != by_real_.end()) {
    return staged ? staged_[it->second].content : staged_[it->second].old;
  }
  if (!target.exists) return std::nullopt;
  if (auto it = read_.find(target.real); it != read_.end()) return it->second;
  Fd dir(OpenParent(target.inner, target.shown, nullptr));
  Fd file(
      openat(dir.fd, fs::path(target.inner).filename().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.fd < 0) throw Error("无法读取文件 " + target.shown + ": " + Reason());
  return read_[target.real] = ReadAll(file.fd, target.shown);
}

void OutputFolder::Stage(const Target& target, std::string content, std::string notice,
                         bool skip_if_present, mode_t create_mode, bool listed) {
  if (auto it = by_real_.find(target.real); it != by_real_.end()) {
    staged_[it->second].content = std::move(content);
    return;
  }
  Staged s;
  s.target = target;
  s.content = std::move(content);
  s.notice = std::move(notice);
  s.skip_if_present = skip_if_present;
  s.listed = listed;
  s.mode = create_mode;
  if (target.exists) {
    Fd dir(OpenParent(target.inner, target.shown, nullptr));
    const std::string name = fs::path(target.inner).filename().string();
    struct stat st;
    if (fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      throw Error("无法访问 " + target.shown + ": " + Reason());
    }
    if (!S_ISREG(st.st_mode)) throw Error(target.shown + " 不是普通文件");
    // Write permission for nobody says "leave this file alone", also to root.
    if ((st.st_mode & 0222) == 0) throw Error("文件 " + target.shown + " 是只读的，不会修改它");
    // Replacing by rename would leave the other names of the file with the old text.
    if (st.st_nlink > 1) {
      throw Error("文件 " + target.shown + " 有多个硬链接，替换它会断开这些链接，没有修改它");
    }
    if (faccessat(dir.fd, name.c_str(), W_OK, 0) != 0) {
      throw Error("没有权限修改文件 " + target.shown + ": " + Reason());
    }
    auto read = read_.find(target.real);
    if (read != read_.end()) {
      s.old = std::move(read->second);
      read_.erase(read);
    } else {
      Fd file(openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      if (file.fd < 0) throw Error("无法读取文件 " + target.shown + ": " + Reason());
      s.old = ReadAll(file.fd, target.shown);
    }
    s.mode = st.st_mode & 07777;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
  }
  by_real_[target.real] = staged_.size();
  staged_.push_back(std::move(s));
}

std::vector<std::string> OutputFolder::Commit(std::ostream& notices) {
  struct Done {
    const Staged* staged;
    int dir;  // the folder it was written into
  };
  std::vector<Done> created, replaced;
  std::vector<std::pair<int, std::string>> made;  // folders this commit created, in order
  std::vector<int> dirs;                          // every descriptor to close at the end
  std::set<std::string> written;
  std::vector<const Staged*> announced;
  auto release = [&] {
    for (auto& [parent, name] : made) close(parent);
    for (int d : dirs) close(d);
    staged_.clear();
    by_real_.clear();
  };
  try {
    for (const Staged& s : staged_) {
      const int dir = OpenParent(s.target.inner, s.target.shown, &made);
      dirs.push_back(dir);
      const std::string name = fs::path(s.target.inner).filename().string();
      std::optional<Owner> owner;
      if (s.old) owner = Owner{s.uid, s.gid};
      if (s.old) {
        Put(fd_, dir, name, s.content, s.mode, owner, true, s.target.shown);
        replaced.push_back({&s, dir});
      } else if (Put(fd_, dir, name, s.content, s.mode, owner, false, s.target.shown)) {
        created.push_back({&s, dir});
      } else if (s.skip_if_present) {
        continue;  // someone else wrote it meanwhile: it stays theirs
      } else {
        throw Error("文件 " + s.target.shown + " 在生成过程中被别的程序创建，没有覆盖它");
      }
      if (s.listed) written.insert(s.target.shown);
      announced.push_back(&s);
    }
  } catch (const Error&) {
    // Leave the folder as it was: nothing of a failed run stays behind.
    for (const Done& d : created) {
      unlinkat(d.dir, fs::path(d.staged->target.inner).filename().c_str(), 0);
    }
    for (const Done& d : replaced) {
      const Staged* s = d.staged;
      try {
        Put(fd_, d.dir, fs::path(s->target.inner).filename().string(), *s->old, s->mode,
            Owner{s->uid, s->gid}, true, s->target.shown);
      } catch (const Error&) {
      }
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      unlinkat(it->first, it->second.c_str(), AT_REMOVEDIR);
    }
    release();
    throw;
  }
  for (const Staged* s : announced) notices << s->notice;
  release();
  committed_ = true;
  return {written.begin(), written.end()};
}

}  // namespace vantor::codegen
