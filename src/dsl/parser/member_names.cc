#include "dsl/parser/member_names.h"

#include <array>

#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "dsl/engine/error.h"

namespace vantor::dsl::parser {
namespace {

// The identifiers a member name becomes in generated code, each with its language: the Go field
// of a struct, and the Scala type of a value object.
std::array<std::string, 2> Identifiers(const std::string& name) {
  return {"the Go identifier \"" + codegen::golang::Goify(name, true) + "\"",
          "the Scala type name \"" + codegen::CamelCase(name, true, false) + "\""};
}

std::string EntryWhere(const DocNode& entry) {
  return "\"" + entry.path() + "\" (line " + std::to_string(entry.Where().line) + ")";
}

}  // namespace

void MemberNames::Add(const std::string& name, const DocNode& entry) {
  const std::string attribute = "the attribute \"" + codegen::Printable(name) + "\"";
  if (auto first = names_.find(name); first != names_.end()) {
    throw entry.Failure("names " + attribute + " again, which " + first->second.where +
                        " names first");
  }
  Claim(name, EntryWhere(entry), entry, "names " + attribute);
}

void MemberNames::Combine(const std::string& name, const std::string& schema, const DocNode& at) {
  if (names_.count(name)) return;
  Claim(
      name, "schema \"" + schema + "\"", at,
      "brings in the attribute \"" + codegen::Printable(name) + "\" of schema \"" + schema + "\"");
}

void MemberNames::Claim(const std::string& name, const std::string& where, const DocNode& at,
                        const std::string& what) {
  const auto identifiers = Identifiers(name);
  for (const std::string& identifier : identifiers) {
    auto other = identifiers_.find(identifier);
    if (other != identifiers_.end() && other->second.name != name) {
      throw at.Failure(what + ", which becomes " + identifier + " as the attribute \"" +
                       codegen::Printable(other->second.name) + "\" of " + other->second.where +
                       " does");
    }
  }
  names_.emplace(name, Origin{name, where});
  for (const std::string& identifier : identifiers) {
    identifiers_.emplace(identifier, Origin{name, where});
  }
}

}  // namespace vantor::dsl::parser
