/*
 * Checks option values against a command's spec. CheckAllowed scans a parsed option map for text
 * values outside an option's allowed list, naming the option as a flag or by key; StoreOption
 * checks one value's key, owner type and kind before handing it to the option's store callback. A
 * disallowed text is an Error, while an unknown key, wrong owner or wrong kind in StoreOption is a
 * Fault.
 */
#include "run/command.h"

#include "base/error.h"

namespace vantor::run {
namespace {

OptionKind KindOf(const OptionValue& value) {
  // Any value that is neither a list nor a boolean counts as text.
  if (std::holds_alternative<std::vector<std::string>>(value)) return OptionKind::kList;
  if (std::holds_alternative<bool>(value)) return OptionKind::kBool;
  return OptionKind::kText;
}

bool IsAllowed(const OptionSpec& option, const OptionValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  // Only non-empty texts are restricted: options without an allowed list, non-text values and
  // empty texts all pass.
  if (option.allowed.empty() || text == nullptr || text->empty()) return true;
  for (const std::string& allowed : option.allowed) {
    if (allowed == *text) return true;
  }
  return false;
}

std::string NotAllowed(const OptionSpec& option, const std::string& name,
                       const std::string& value) {
  return name + " 的值 \"" + value + "\" 无效：可选的值只有 " + option.AllowedList() +
         "（或不给出）";
}

}  // namespace

void CheckAllowed(const CommandSpec& spec, const Options& options, OptionNaming naming) {
  for (const OptionSpec& option : spec.options) {
    auto it = options.find(option.key);
    if (it == options.end() || IsAllowed(option, it->second)) continue;
    // With flag naming the option is reported as "--" plus its flag; an option without a flag
    // falls back to its key.
    const std::string name =
        naming == OptionNaming::kFlag && !option.flag.empty() ? "--" + option.flag : option.key;
    // IsAllowed fails only on a text value, so the value here holds a string.
    throw Error(NotAllowed(option, name, std::get<std::string>(it->second)));
  }
}

void StoreOption(const CommandSpec& spec, const std::string& key, const OptionValue& value,
                 const std::type_info& owner, void* typed) {
  const OptionSpec* option = spec.FindOption(key);
  if (option == nullptr) {
    throw Fault("gen " + spec.name + " declares no option \"" + key + "\"");
  }
  // The caller's owner type must match the option's owner, and an option without a store callback
  // is refused the same way.
  if (option->owner != std::type_index(owner) || !option->store) {
    throw Fault("gen " + spec.name + ": option \"" + key + "\" belongs to other typed options");
  }
  if (KindOf(value) != option->kind) {
    throw Fault("gen " + spec.name + ": option \"" + key + "\" was given a value of another kind");
  }
  // The front ends refuse such a value naming it their way first; this keeps a direct caller from
  // getting a run that silently writes nothing.
  if (!IsAllowed(*option, value)) {
    throw Error(NotAllowed(*option, key, std::get<std::string>(value)));
  }
  // store receives the pointer as void*; the owner check above is what ties it to the type named
  // by owner.
  option->store(typed, value);
}

}  // namespace vantor::run
