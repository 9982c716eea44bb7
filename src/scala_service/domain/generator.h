#pragma once
// The domain model generator (`akka-domain`): for one schema, the Scala file of its anemic domain
// model: the entity case class with its change methods, its value objects, one domain event per
// command method of the service of the same name, and the repository trait.
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/expr/root.h"
#include "run/options.h"
#include "scala_service/common/layout.h"

namespace vantor::scala_service::domain {

struct ValueObjectData {
  std::string FirstUpperName;
  std::string ValueObjectDef;
};

struct UpdateMethodParameterData {
  std::string Line;  // the statement that applies one parameter to the entity when it is given
};

struct EntityMethodData {
  std::string FirstLowerName;  // the method name as written
  bool IsUpdate = false;
  std::string ParameterDef;
  std::vector<UpdateMethodParameterData> UpdateMethodParameter;
};

struct DomainEventData {
  std::string FirstUpperName;
  std::string ParameterDef;
};

struct AnemicDomainModelData {
  std::string FirstUpperName;  // E
  std::string FirstLowerName;  // the schema name as written
  std::string EntityDef;
  std::string PackName;
  std::string RelativePath;
  std::vector<ValueObjectData> ValueObjects;
  std::vector<EntityMethodData> EntityMethodDatas;
  std::vector<DomainEventData> DomainEventDatas;

  // `service` may be null (a schema without a service has no methods and no events). Throws
  // Error when the schema is not an object or a command method's payload is not one.
  void LoadFrom(dsl::expr::RootExpr& root, const dsl::expr::SchemaExpr& schema,
                const dsl::expr::ServiceExpr* service, const common::Layout& layout,
                const std::string& parent_path);
};

codegen::File AnemicDomainModelFile(const AnemicDomainModelData& data);

// The options of the command, as its declaration binds them.
struct Options {
  std::string model_name;
  std::string model_type;
  std::string parent_path;
  std::string sub_project_name;
  std::string persistence_framework;
};

class Generator : public codegen::Generator {
 public:
  // persistenceFramework is kept, but no file depends on it.
  explicit Generator(const Options& options);

  // Nothing for a model type other than "anemicDomainModel". Throws Error, before anything is
  // written, when the schema named modelName is missing (listing those there are), is not an
  // object, or a name cannot be written in Scala.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>& roots) override;
  std::string GeneratorName() const override { return "Domain-Model"; }

 private:
  std::string modelName_;
  std::string modelType_;
  std::string parentPath_;
  std::string subProjectName_;
  std::string persistenceFramework_;
};

std::unique_ptr<codegen::Generator> NewGenerator(const Options& options);

}  // namespace vantor::scala_service::domain
