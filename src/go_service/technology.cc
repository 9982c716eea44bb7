/*
 * Keeps one name-to-choice table per technology kind, and derives both the listed names and the
 * lookup from that table, so one added pair changes help and parsing together. The tables are
 * function-local statics built on first use, and each public name list is a second static copied
 * once from its table.
 */
#include "go_service/technology.h"

#include <utility>

namespace vantor::go_service {
namespace {

template <class Kind>
using Names = std::vector<std::pair<std::string, Kind>>;

const Names<WebFramework>& WebNames() {
  // The order of the pairs is the order in which help lists the names.
  static const Names<WebFramework> names = {{"beego", WebFramework::kBeego}};
  return names;
}
const Names<PersistenceFramework>& PersistenceNames() {
  // "beego" stands in two tables; each Choose call searches only the table of its own kind.
  static const Names<PersistenceFramework> names = {{"pg", PersistenceFramework::kPg},
                                                    {"beego", PersistenceFramework::kBeego}};
  return names;
}
const Names<MomFramework>& MomNames() {
  static const Names<MomFramework> names = {{"sarama", MomFramework::kSarama}};
  return names;
}
const Names<DeployWay>& DeployNames() {
  static const Names<DeployWay> names = {{"k8s", DeployWay::kK8s}};
  return names;
}

template <class Kind>
std::vector<std::string> Listed(const Names<Kind>& names) {
  std::vector<std::string> listed;
  for (const auto& [name, kind] : names) listed.push_back(name);
  return listed;
}

template <class Kind>
Kind Choose(const Names<Kind>& names, const std::string& name) {
  for (const auto& [listed, kind] : names) {
    if (listed == name) return kind;
  }
  // An unknown or empty name gives kNone instead of throwing, which requires every Kind to have a
  // kNone.
  return Kind::kNone;
}

}  // namespace

const std::vector<std::string>& WebFrameworks() {
  // The listed names are copied once and the same vector is returned on every call.
  static const std::vector<std::string> names = Listed(WebNames());
  return names;
}
const std::vector<std::string>& PersistenceFrameworks() {
  static const std::vector<std::string> names = Listed(PersistenceNames());
  return names;
}
const std::vector<std::string>& MomFrameworks() {
  static const std::vector<std::string> names = Listed(MomNames());
  return names;
}
const std::vector<std::string>& DeployWays() {
  static const std::vector<std::string> names = Listed(DeployNames());
  return names;
}

WebFramework ChooseWebFramework(const std::string& name) { return Choose(WebNames(), name); }
PersistenceFramework ChoosePersistence(const std::string& name) {
  return Choose(PersistenceNames(), name);
}
MomFramework ChooseMom(const std::string& name) { return Choose(MomNames(), name); }
DeployWay ChooseDeployWay(const std::string& name) { return Choose(DeployNames(), name); }

const std::string& PersistenceName(PersistenceFramework framework) {
  // A static empty string keeps the returned reference valid for kNone and any unlisted value.
  static const std::string none;
  for (const auto& [name, kind] : PersistenceNames()) {
    if (kind == framework) return name;
  }
  return none;
}

}  // namespace vantor::go_service
