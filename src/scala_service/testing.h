#pragma once
// Runs of the Scala family over a scratch copy of a description folder, for the family's tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scala_service/driver.h"

namespace vantor::scala_service::testing {

// The fixture every test of the family starts from: project my-shop, schemas user, address and
// phone, service user with create/get/update/remove/list/freeze methods.
inline const std::string kFixture = VANTOR_SOURCE_DIR "/tests/fixtures/scala_service/shop";

class Scratch {
 public:
  // A copy of `drume` (the fixture by default) to change, and an empty output folder.
  explicit Scratch(const std::string& drume = kFixture) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantor-scala-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
    std::filesystem::copy(drume, root_ / "shop", std::filesystem::copy_options::recursive);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string drume() const { return (root_ / "shop").string(); }
  std::string out() const { return (root_ / "out").string(); }

  // Replaces the text `from` by `to` in the description file `file` (relative to the folder).
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = Read((root_ / "shop" / file).string());
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(file + " has no " + from);
    Write(file, text.replace(at, from.size(), to));
  }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root_ / "shop" / file, std::ios::binary) << text;
  }
  void Remove(const std::string& file) { std::filesystem::remove(root_ / "shop" / file); }

  // One run of `command`; the sorted absolute paths written.
  std::vector<std::string> Gen(const std::string& command, const run::Options& options) {
    std::ostringstream notices;
    return Generate(drume(), out(), command, options, notices);
  }
  // The text of a file the run wrote, by its path relative to the output folder.
  std::string Output(const std::string& relative) const {
    return Read((root_ / "out" / relative).string());
  }

  // Whether the output folder holds no file (it may exist: runs take it before generating).
  bool WroteNothing() const {
    if (!std::filesystem::exists(root_ / "out")) return true;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_ / "out")) {
      if (!e.is_directory()) return false;
    }
    return true;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path root_;
};

// The golden file `relative` under tests/fixtures/scala_service/golden.
inline std::string Golden(const std::string& relative) {
  return Scratch::Read(VANTOR_SOURCE_DIR "/tests/fixtures/scala_service/golden/" + relative);
}

}  // namespace vantor::scala_service::testing
