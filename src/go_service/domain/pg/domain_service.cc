/*
 * Generates a domain service implemented on go-pg and the factory function that creates it.
 * DomainServiceFile writes a struct holding the transaction context, together with a constructor
 * that rejects a nil context. DomainServiceFactoryFunc produces the Create...Service function,
 * which reads the context from its options and calls that constructor. The header and import lists
 * supply exactly the qualifiers the templates use: fmt, pgTransaction, the domain service package
 * and domainService.
 */
#include "go_service/domain/pg/domain_service.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/domain/common/domain_service.h"
#include "go_service/files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain::pg {
namespace {

constexpr char kDomainServiceStruct[] = R"(
type {{ .FirstUpperName }}Service struct {
	transactionContext *pgTransaction.TransactionContext
}
)";
VANTOR_BUILTIN_TEMPLATE(kDomainServiceStruct, "go/domain-service-struct",
                        "go-pg domain service: the service struct holding its transaction context");

// Because the constructor returns an error for a nil context, a factory call whose options lack
// "transactionContext" surfaces that error instead of a service.
constexpr char kDomainServiceNewFunc[] = R"(
func New{{ .FirstUpperName }}Service(transactionContext *pgTransaction.TransactionContext) (*{{ .FirstUpperName }}Service, error) {
	if transactionContext == nil {
		return nil, fmt.Errorf("transactionContext参数不能为nil")
	} else {
		return &{{ .FirstUpperName }}Service{
			transactionContext: transactionContext,
		}, nil
	}
}
)";
VANTOR_BUILTIN_TEMPLATE(kDomainServiceNewFunc, "go/domain-service-new-func",
                        "go-pg domain service: the New...Service constructor");

// The factory returns the service interface from the domain package. The constructor already
// returns (*Service, error), so its results are passed straight through.
constexpr char kDomainServiceFactoryFunc[] = R"(
func Create{{ .FirstUpperName }}Service(options map[string]interface{}) ({{ .ServiceQualifier }}.{{ .FirstUpperName }}Service, error) {
	var transactionContext *pgTransaction.TransactionContext
	if value, ok := options["transactionContext"]; ok {
		transactionContext = value.(*pgTransaction.TransactionContext)
	}
	return domainService.New{{ .FirstUpperName }}Service(transactionContext)
}
)";
VANTOR_BUILTIN_TEMPLATE(kDomainServiceFactoryFunc, "go/domain-service-factory-func",
                        "domain service factory: Create...Service, one per domain service");

}  // namespace

void DomainServiceData::LoadFrom(const std::string& service_name) {
  NameForms names = NameFormsOf(service_name);
  SnakeCaseName = names.SnakeCaseName;
  FirstUpperName = names.FirstUpperName;
}

codegen::File DomainServiceFile(const DomainServiceData& data, const Settings& settings) {
  codegen::Record r;
  r.Set("SnakeCaseName", data.SnakeCaseName).Set("FirstUpperName", data.FirstUpperName);
  // The record is converted to a Value once, and the same Value fills both sections.
  codegen::Value v = std::move(r);
  return GoFile("pkg/infrastructure/domain_service/pg_" + data.SnakeCaseName + "_service.go",
                {codegen::golang::Header(
                     "pg domain service", "domain_service",
                     {codegen::golang::SimpleImport("fmt"),
                      codegen::golang::NewImport("pgTransaction",
                                                 settings.support_library + "/transaction/pg")}),
                 Section("domain-service-struct", kDomainServiceStruct, v),
                 Section("domain-service-new-func", kDomainServiceNewFunc, v)});
}

void DomainServiceFactoryData::LoadFrom(const std::string& service_name,
                                        const dsl::expr::ProjectExpr& project,
                                        const std::string& parent_path) {
  FirstUpperName = NameFormsOf(service_name).FirstUpperName;
  // The interface package is addressed by the project repository followed by the domain service
  // folder of parent_path. The factory file then names that package ServiceQualifier.
  ServiceImportPath = project.Repository + "/" + common::DomainServiceFolder(parent_path);
  ServiceQualifier = DomainServiceQualifier(parent_path);
  ProjectRepository = project.Repository;
}

common::FactoryFunction DomainServiceFactoryFunc(const DomainServiceFactoryData& data,
                                                 const Settings& settings) {
  codegen::Record r;
  r.Set("FirstUpperName", data.FirstUpperName).Set("ServiceQualifier", data.ServiceQualifier);
  return {
      data.FuncName(),
      Section("domain-service-factory-func", kDomainServiceFactoryFunc, r),
      {codegen::golang::NewImport("pgTransaction", settings.support_library + "/transaction/pg"),
       ImportAs(data.ServiceQualifier, data.ServiceImportPath),
       codegen::golang::NewImport("domainService",
                                  data.ProjectRepository + "/pkg/infrastructure/domain_service")}};
}

}  // namespace vantor::go_service::domain::pg
