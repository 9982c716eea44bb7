/*
 * Records member names of one object as entries are read, refusing a repeated name and any two
 * names that turn into the same Go identifier or Scala type name. IdentifierForms caches both
 * forms per name, so one instance can serve many objects. MemberNames stores every origin once in
 * a vector and indexes it three ways: by the name as written and by each identifier form. Add and
 * Combine both end in Claim, which checks the identifier clashes and then records the name.
 */
#include "dsl/parser/member_names.h"

#include <functional>
#include <utility>

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "codegen/naming.h"

namespace vantor::dsl::parser {
namespace {

// The index order must match the array that Of builds: 0 is the Go form and 1 is the Scala form.
constexpr const char* kLanguages[2] = {"the Go identifier", "the Scala type name"};

}  // namespace

// Each form is computed on the first request only. The returned reference stays valid because
// unordered_map does not move elements when it rehashes.
const std::array<std::string, 2>& IdentifierForms::Of(const std::string& name) {
  auto it = forms_.find(name);
  if (it == forms_.end()) {
    it = forms_
             .emplace(name, std::array<std::string, 2>{codegen::golang::Goify(name, true),
                                                       codegen::CamelCase(name, true)})
             .first;
  }
  return it->second;
}

void MemberNames::Add(const std::string& name, const DocNode& entry) {
  // Messages are made only for a name refused: nearly every name is not.
  auto what = [&] { return "names the attribute \"" + codegen::Printable(name) + "\""; };
  // A name written twice in the entries is refused. The message points back at the entry that gave
  // it first.
  if (auto first = names_.find(name); first != names_.end()) {
    throw entry.Failure(what() + " again, which " + Where(origins_[first->second]) +
                        " names first");
  }
  Claim(name, Origin{name, entry.path(), entry.Where().line}, entry, what);
}

void MemberNames::Combine(const std::string& name, const std::string& schema, const DocNode& at) {
  if (names_.count(name)) return;
  Claim(name, Origin{name, schema, 0}, at, [&] {
    return "brings in the attribute \"" + codegen::Printable(name) + "\" of schema \"" + schema +
           "\"";
  });
}

void MemberNames::Claim(const std::string& name, Origin origin, const DocNode& at,
                        const std::function<std::string()>& what) {
  const std::array<std::string, 2>& identifiers = forms_.Of(name);
  for (size_t i = 0; i < identifiers.size(); ++i) {
    // The languages are checked in order, so when both forms clash only the Go one is reported.
    auto other = identifiers_[i].find(identifiers[i]);
    if (other == identifiers_[i].end()) continue;
    const Origin& first = origins_[other->second];
    throw at.Failure(what() + ", which becomes " + kLanguages[i] + " \"" + identifiers[i] +
                     "\" as the attribute \"" + codegen::Printable(first.name) + "\" of " +
                     Where(first) + " does");
  }
  // The same index is stored in the name map and both identifier maps, and each points at this
  // origin.
  const size_t index = origins_.size();
  origins_.push_back(std::move(origin));
  names_.emplace(name, index);
  for (size_t i = 0; i < identifiers.size(); ++i) identifiers_[i].emplace(identifiers[i], index);
}

std::string MemberNames::Where(const Origin& origin) const {
  if (origin.line == 0) return "schema \"" + origin.path + "\"";
  return "\"" + origin.path + "\" (line " + std::to_string(origin.line) + ")";
}

}  // namespace vantor::dsl::parser
