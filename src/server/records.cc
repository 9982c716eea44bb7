/*
 * Ties generation commands to HTTP. GenerationRoutes is built once from every family command that
 * has a route. CommandsAnswer describes those routes for clients. DecodeCommand turns a JSON body
 * into options and regeneration modes, matching keys without regard to case and refusing keys the
 * route does not take. ValidateCommand and CheckPaths then check the decoded options, and
 * FieldName and RequiredMessage shape the messages. Only options whose rest use is not kNone are
 * exposed anywhere here.
 */
#include "server/records.h"

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "descriptions/path_name.h"
#include "families/families.h"
#include "server/envelope.h"

namespace vantor::server {
namespace {

using nlohmann::json;

// Compares byte by byte through tolower; in the default C locale only ASCII letters fold, and
// other bytes must match exactly.
bool EqualFold(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// An exact key wins. Otherwise the first case-insensitive match in the object's sorted key order
// is taken; "Update" sorts before "update".
const json* FindKey(const json& object, const std::string& key) {
  if (auto it = object.find(key); it != object.end()) return &*it;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualFold(it.key(), key)) return &*it;
  }
  return nullptr;
}

// The option's value from its JSON value; null or absent is the empty value. Throws Error naming
// the field when the value is of another JSON type.
run::OptionValue Decode(const run::OptionSpec& option, const json* value) {
  // null and absent are treated alike, so a client may send null to mean "not given".
  const bool absent = value == nullptr || value->is_null();
  auto wrong = [&](const char* want) {
    return Error("字段 " + FieldName(option.key) + " 的值必须是" + want);
  };
  // kText leaves the switch and is decoded below as a string; an absent value becomes "".
  switch (option.kind) {
    case run::OptionKind::kBool:
      if (absent) return false;
      if (!value->is_boolean()) throw wrong("true 或 false");
      return value->get<bool>();
    case run::OptionKind::kList: {
      std::vector<std::string> list;
      if (absent) return list;
      if (!value->is_array()) throw wrong("字符串数组");
      for (const json& item : *value) {
        if (!item.is_string()) throw wrong("字符串数组");
        list.push_back(item.get<std::string>());
      }
      return list;
    }
    case run::OptionKind::kText:
      break;
  }
  if (absent) return std::string();
  if (!value->is_string()) throw wrong("字符串");
  return value->get<std::string>();
}

// The regeneration modes every generation route takes besides its command's options.
struct Mode {
  const char* key;
  // A pointer to member lets one loop set any of the five flags on a given Regeneration.
  bool codegen::Regeneration::*flag;
};
const Mode kModes[] = {{"update", &codegen::Regeneration::update},
                       {"dryRun", &codegen::Regeneration::dry_run},
                       {"diff", &codegen::Regeneration::diff},
                       {"check", &codegen::Regeneration::check},
                       {"force", &codegen::Regeneration::force}};

// The folder of section template overrides a run may name (codegen::Regeneration::templates).
constexpr char kTemplatesKey[] = "templates";

bool IsModeKey(const std::string& key) {
  if (EqualFold(kTemplatesKey, key)) return true;
  for (const Mode& m : kModes) {
    if (EqualFold(m.key, key)) return true;
  }
  return false;
}

// The keys of `object` that name no option the route takes.
void RefuseUnknownKeys(const run::CommandSpec& command, const json& object) {
  // Builds the list of accepted keys for the message: the exposed options, then the modes, then
  // "templates".
  std::string known;
  for (const run::OptionSpec& o : command.options) {
    if (o.rest != run::RestUse::kNone) known += (known.empty() ? "" : ", ") + o.key;
  }
  for (const Mode& m : kModes) known += (known.empty() ? "" : ", ") + std::string(m.key);
  known += ", " + std::string(kTemplatesKey);
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Mode and templates keys are accepted on every route; option keys only when the option is
    // exposed.
    bool found = IsModeKey(it.key());
    for (const run::OptionSpec& o : command.options) {
      found = found || (o.rest != run::RestUse::kNone && EqualFold(o.key, it.key()));
    }
    if (!found) {
      throw Error("未知的字段 " + it.key() + "：此接口的字段有 " + known);
    }
  }
}

}  // namespace

const std::vector<GenerationRoute>& GenerationRoutes() {
  // An immediately invoked lambda fills the static once; a family with no route prefix and
  // commands with no route are left out.
  static const std::vector<GenerationRoute> routes = [] {
    std::vector<GenerationRoute> all;
    for (const run::FamilySpec* family : families::All()) {
      if (family->route_prefix.empty()) continue;
      for (const run::CommandSpec& command : *family->commands) {
        if (!command.route.empty())
          all.push_back({family->route_prefix + command.route, family, &command});
      }
    }
    return all;
  }();
  return routes;
}

std::string CommandsAnswer() {
  // Indexed by the OptionKind value, so this order must follow the enum's declaration.
  static const char* const kKinds[] = {"text", "list", "bool"};
  json commands = json::array();
  for (const GenerationRoute& route : GenerationRoutes()) {
    json options = json::array();
    for (const run::OptionSpec& o : route.command->options) {
      if (o.rest == run::RestUse::kNone) continue;
      options.push_back({{"key", o.key},
                         {"kind", kKinds[static_cast<int>(o.kind)]},
                         {"required", o.rest == run::RestUse::kRequired},
                         {"what", o.What()},
                         {"default", o.default_value},
                         {"allowed", o.allowed}});
    }
    commands.push_back({{"path", route.path},
                        {"command", "gen " + route.command->name},
                        {"writesCode", route.WritesCode()},
                        {"options", std::move(options)}});
  }
  return ResponseData({{"commands", std::move(commands)}});
}

run::Options DecodeCommand(const run::CommandSpec& command, const std::string& body,
                           codegen::Regeneration* modes) {
  json parsed = json::object();  // an empty body gives no options
  // A whitespace-only body counts as empty and gives every option its empty value.
  if (body.find_first_not_of(" \t\r\n") != std::string::npos) {
    try {
      parsed = json::parse(body);
    } catch (const json::exception& e) {
      throw Error(std::string("请求体不是合法的JSON：") + e.what());
    }
    if (!parsed.is_object()) throw Error("请求体必须是JSON对象");
  }
  // Unknown keys are refused before any value's type is checked, so a misspelled key is the error
  // reported.
  RefuseUnknownKeys(command, parsed);
  for (const Mode& m : kModes) {
    const json* value = FindKey(parsed, m.key);
    // An absent or null mode leaves the flag as it was; `modes` may be null, in which case values
    // are only checked.
    if (value == nullptr || value->is_null()) continue;
    if (!value->is_boolean()) throw Error("字段 " + FieldName(m.key) + " 的值必须是true 或 false");
    if (modes != nullptr) modes->*m.flag = value->get<bool>();
  }
  if (const json* value = FindKey(parsed, kTemplatesKey); value != nullptr && !value->is_null()) {
    if (!value->is_string()) throw Error("字段 " + FieldName(kTemplatesKey) + " 的值必须是字符串");
    if (modes != nullptr) modes->templates = value->get<std::string>();
  }
  run::Options options;
  // Every exposed option gets an entry, absent ones with the empty value of their kind.
  for (const run::OptionSpec& o : command.options) {
    if (o.rest == run::RestUse::kNone) continue;
    options[o.key] = Decode(o, FindKey(parsed, o.key));
  }
  return options;
}

// Only the first byte is raised, and only an ASCII letter changes: "schemaName" gives
// "SchemaName".
std::string FieldName(const std::string& key) {
  std::string name = key;
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string RequiredMessage(const std::string& name) {
  // For "X-Drume-Name": "X-Drume-Name.Required.  X-Drume-Name Can not be empty", with two spaces
  // after the first period.
  return name + ".Required.  " + name + " Can not be empty";
}

// Only required text options are checked, and the first empty one in declaration order is
// reported; required lists and booleans are never refused here.
std::string ValidateCommand(const run::CommandSpec& command, const run::Options& options) {
  for (const run::OptionSpec& f : command.options) {
    if (f.rest == run::RestUse::kRequired && f.kind == run::OptionKind::kText &&
        run::OptString(options, f.key).empty()) {
      return RequiredMessage(FieldName(f.key));
    }
  }
  return "";
}

void CheckPaths(const run::CommandSpec& command, const run::Options& options) {
  for (const run::OptionSpec& f : command.options) {
    if (f.rest == run::RestUse::kNone) continue;
    const std::string value = run::OptString(options, f.key);
    switch (f.path) {
      case run::PathUse::kNone:
        break;
      // An empty optional segment is skipped; a non-empty one falls through to the segment check.
      case run::PathUse::kOptionalSegment:
        if (value.empty()) break;
        [[fallthrough]];
      case run::PathUse::kSegment:
        // A plain segment is checked even when empty.
        descriptions::CheckPathName(f.What(), value);
        break;
      case run::PathUse::kPackagePath:
        // The checked package path it returns is not kept; only its Error on a bad value matters
        // here.
        codegen::golang::CheckedPackagePath(f.What(), value);
        break;
    }
  }
}

}  // namespace vantor::server
