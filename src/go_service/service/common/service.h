#pragma once
// pkg/application/<module>/service/<name>.go: the application service, one method per method of
// the service. Methods named create/update/remove/get/list + the service's name get complete
// bodies on the entity of the service's name; the others validate their input and commit.
#include <string>
#include <vector>

#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::service::common {

struct methodData {
  std::string MethodFirstLowerName;
  std::string MethodFirstUpperName;
  std::string MethodTypeFirstUpperName;  // Command or Query
  std::string ParameterName;             // the input parameter
  std::string ParameterDef;
  std::string ReturnDef;
  std::string Description;
  bool IsCreate = false;
  bool IsUpdate = false;
  bool IsRemove = false;
  bool IsGet = false;
  bool IsList = false;
  // create: the entity literal's field lines, each "Field: value,".
  std::vector<std::string> CreateFields;
  std::string IdField;  // update, remove, get: the input's field that holds the entity's id
};

// Whether `method` is one of the service's create/update/remove/get/list methods, whose bodies
// work on the entity named like the service.
bool IsEntityMethod(const dsl::expr::ServiceExpr& service, const dsl::expr::MethodExpr& method);

// The data of one method of `service`; `entity` is the schema named like the service, or null.
// Throws Error naming the method when it is neither a command nor a query, and when a
// create/update/remove/get/list method cannot be written on the entity: no entity schema, or an
// input that lacks the entity's id or gives a member of the entity another type.
methodData MethodDataOf(const dsl::expr::ServiceExpr& service, const dsl::expr::MethodExpr& method,
                        const dsl::expr::SchemaExpr* entity);

struct ServiceData {
  std::string ParentModuleName;
  std::string SnakeCaseName;
  std::string ProjectRepository;
  std::string FirstLowerName;
  std::string VarName;  // FirstLowerName where it stands as a variable
  std::string FirstUpperName;
  std::string Description;
  std::vector<methodData> MethodDatas;

  // Every method's data (MethodDataOf), refused as it refuses.
  void LoadFrom(const dsl::expr::ServiceExpr& service, const dsl::expr::ProjectExpr& project,
                const std::string& parent_module_name, const dsl::expr::SchemaExpr* entity);
};

codegen::File ServiceFile(const ServiceData& data, const Settings& settings);

}  // namespace vantor::go_service::service::common
