/*
 * Generates a domain service's Go file. LoadFrom keeps the parent path and the service's name
 * forms. DomainServiceFile writes a header for package "service" and an empty interface named
 * after the service, inside the service folder of the parent path's domain folder.
 */
#include "go_service/domain/common/domain_service.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::common {
namespace {

// The interface is generated with no methods, so every type satisfies it until methods are added
// to the file by hand.
constexpr char kDomainServiceInterface[] = R"(
type {{ .FirstUpperName }}Service interface {
})";
VANTOR_BUILTIN_TEMPLATE(kDomainServiceInterface, "go/domain-service-interface",
                        "domain model: a domain service's interface");

}  // namespace

void DomainServiceData::LoadFrom(const std::string& service_name, const std::string& parent_path) {
  NameForms names = NameFormsOf(service_name);
  ParentPath = parent_path;
  SnakeCaseName = names.SnakeCaseName;
  FirstUpperName = names.FirstUpperName;
}

std::string DomainServiceFolder(const std::string& parent_path) {
  // The service folder is always the "service" subfolder of the domain folder for the same parent
  // path.
  return DomainFolder(parent_path) + "/service";
}

codegen::File DomainServiceFile(const DomainServiceData& data) {
  codegen::Record r;
  r.Set("ParentPath", data.ParentPath)
      .Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstUpperName", data.FirstUpperName);
  // For snake name "pricing", for example, the file is written as pricing.go in that service
  // folder.
  return GoFile(DomainServiceFolder(data.ParentPath) + "/" + data.SnakeCaseName + ".go",
                {codegen::golang::Header("domain service", "service", {}),
                 Section("domain-service-interface", kDomainServiceInterface, std::move(r))});
}

}  // namespace vantor::go_service::domain::common
