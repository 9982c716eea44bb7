#pragma once
// A family's table of commands. Each row declares one command once: its sub-command name, the
// REST route that offers it, its options (key, flag, kind, default, required, allowed values,
// what a value becomes on disk) and the generator it makes. The command line, the REST service,
// the web page and the generator's typed options are all made from that one declaration.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "codegen/generator.h"
#include "dsl/engine/file_reader.h"
#include "run/options.h"

namespace vantor::run {

enum class OptionKind {
  kText,  // one value
  kList,  // one value per occurrence, each as written
  kBool,  // present or not
};

// What an option's value becomes on disk, so that a request cannot point outside the folder it
// names.
enum class PathUse {
  kNone,
  kSegment,          // one file or folder name
  kOptionalSegment,  // the same, or empty
  kPackagePath,      // a "/"-separated path of Go packages (empty allowed)
};

// Whether the command's REST route takes the option, and whether it must be given there.
enum class RestUse { kNone, kOptional, kRequired };

struct OptionSpec {
  std::string key;   // option key, and the JSON field of the REST body
  std::string flag;  // long flag, given with two dashes; empty when the command line has none
  OptionKind kind = OptionKind::kText;
  std::string default_value;  // the command line's default (text flags only)
  std::string description;
  bool required = false;  // on the command line
  RestUse rest = RestUse::kNone;
  PathUse path = PathUse::kNone;
  std::string what;  // how REST messages name the option when not by its description
  // The values the generators know, in the order help lists them; empty when any value goes.
  std::vector<std::string> allowed;
  // Stores a value of the option's kind into the command's typed options, of type `owner`.
  std::type_index owner = typeid(void);
  std::function<void(void* typed, const OptionValue& value)> store;

  const std::string& What() const { return what.empty() ? description : what; }
  // The allowed values as messages and help list them: "pg、beego".
  std::string AllowedList() const {
    std::string listed;
    for (const std::string& value : allowed) listed += (listed.empty() ? "" : "、") + value;
    return listed;
  }
};

// Declares an option of the typed options `T`, bound to one of its members.
template <class T>
class Opt {
 public:
  Opt(std::string T::*member, std::string key) : Opt(std::move(key), OptionKind::kText) {
    spec_.store = [member](void* t, const OptionValue& v) {
      static_cast<T*>(t)->*member = std::get<std::string>(v);
    };
  }
  Opt(std::vector<std::string> T::*member, std::string key)
      : Opt(std::move(key), OptionKind::kList) {
    spec_.store = [member](void* t, const OptionValue& v) {
      static_cast<T*>(t)->*member = std::get<std::vector<std::string>>(v);
    };
  }
  Opt(bool T::*member, std::string key) : Opt(std::move(key), OptionKind::kBool) {
    spec_.store = [member](void* t, const OptionValue& v) {
      static_cast<T*>(t)->*member = std::get<bool>(v);
    };
  }

  // On the command line as `--flag`.
  Opt& Flag(std::string flag, std::string description) {
    spec_.flag = std::move(flag);
    spec_.description = std::move(description);
    return *this;
  }
  Opt& Default(std::string value) {
    spec_.default_value = std::move(value);
    return *this;
  }
  Opt& Required() {
    spec_.required = true;
    return *this;
  }
  // Taken by the REST route; `what` names it in messages when its description does not.
  Opt& Rest(RestUse use = RestUse::kOptional) {
    spec_.rest = use;
    return *this;
  }
  Opt& Path(PathUse use, std::string what = "") {
    spec_.path = use;
    spec_.what = std::move(what);
    return *this;
  }
  Opt& Allowed(std::vector<std::string> values) {
    spec_.allowed = std::move(values);
    return *this;
  }

  operator OptionSpec() const { return spec_; }  // NOLINT: a declaration reads as a list

 private:
  Opt(std::string key, OptionKind kind) {
    spec_.key = std::move(key);
    spec_.kind = kind;
    spec_.owner = typeid(T);
  }

  OptionSpec spec_;
};

// What a generator may know of the run besides its options: the folder it writes into, and how
// the run sees the files already there. Generators read through `files` only, never the disk.
struct GenContext {
  std::string out_dir;
  const dsl::FileReader& files;
};

struct CommandSpec;

using GeneratorFactory = std::function<std::unique_ptr<codegen::Generator>(
    const CommandSpec&, const Options&, const GenContext&)>;

struct CommandSpec {
  std::string name;     // the sub-command under `gen`
  std::string command;  // the driver's name for it
  std::string description;
  std::string route;   // the REST path below the family's prefix; empty when not offered there
  std::string record;  // the REST command record's name
  std::vector<OptionSpec> options;
  GeneratorFactory factory;

  const OptionSpec* FindOption(const std::string& key) const {
    for (const OptionSpec& o : options) {
      if (o.key == key) return &o;
    }
    return nullptr;
  }
};

// The typed options `T` of `spec` from `options`: every declared option present is stored into
// its member; an absent one leaves the member as `T{}` has it. A key the command does not declare,
// a value of another kind or options of another type are program faults.
template <class T>
T Bind(const CommandSpec& spec, const Options& options);

// A factory that binds the options to `T` and hands them to `make(const T&, const GenContext&)`.
template <class T, class Make>
GeneratorFactory Typed(Make make) {
  return [make](const CommandSpec& spec, const Options& options,
                const GenContext& context) -> std::unique_ptr<codegen::Generator> {
    return make(Bind<T>(spec, options), context);
  };
}

// Checks what Bind needs of one option and stores it; throws Fault otherwise.
void StoreOption(const CommandSpec& spec, const std::string& key, const OptionValue& value,
                 const std::type_info& owner, void* typed);

template <class T>
T Bind(const CommandSpec& spec, const Options& options) {
  T typed{};
  for (const auto& [key, value] : options) StoreOption(spec, key, value, typeid(T), &typed);
  return typed;
}

// How messages name an option: by its command line flag ("--wf") or by its key ("webFramework").
enum class OptionNaming { kFlag, kKey };

// Throws Error when a text option that lists its allowed values was given another (non-empty)
// value, naming the option and listing the values.
void CheckAllowed(const CommandSpec& spec, const Options& options, OptionNaming naming);

// The row whose driver command is `command`, or null.
inline const CommandSpec* FindCommand(const std::vector<CommandSpec>& table,
                                      const std::string& command) {
  for (const CommandSpec& c : table) {
    if (c.command == command) return &c;
  }
  return nullptr;
}

}  // namespace vantor::run
