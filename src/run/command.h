#pragma once
// A family's table of commands. Each row holds a command's sub-command name, its flags with the
// option keys they fill, and the generator it makes; the sub-commands and the family's driver
// both read the table, so a command's name and keys live in one place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/engine/file_reader.h"
#include "run/options.h"

namespace vantor::run {

enum class FlagKind {
  kText,  // one value
  kList,  // one value per occurrence, each as written
  kBool,  // present or not
};

struct FlagSpec {
  std::string flag;           // long name, given with two dashes
  std::string key;            // option key of the driver
  std::string default_value;  // text flags only
  std::string description;
  bool required = false;
  FlagKind kind = FlagKind::kText;
};

// What a generator may know of the run besides its options: the folder it writes into, and how
// the run sees the files already there. Generators read through `files` only, never the disk.
struct GenContext {
  std::string out_dir;
  const dsl::FileReader& files;
};

using GeneratorFactory =
    std::function<std::unique_ptr<codegen::Generator>(const Options&, const GenContext&)>;

struct CommandSpec {
  std::string name;     // the sub-command under `gen`
  std::string command;  // the driver's name for it
  std::string description;
  std::vector<FlagSpec> flags;
  GeneratorFactory factory;
};

// The row whose driver command is `command`, or null.
inline const CommandSpec* FindCommand(const std::vector<CommandSpec>& table,
                                      const std::string& command) {
  for (const CommandSpec& c : table) {
    if (c.command == command) return &c;
  }
  return nullptr;
}

}  // namespace vantor::run
