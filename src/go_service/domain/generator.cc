/*
 * Validates the requested model and collects the Go files for an entity, value object or domain
 * service from each DSL root that is an expr::RootExpr. The model type picks the branch. The
 * entity and domain service branches also ask the chosen Persistence for framework files and
 * factory functions. Factory functions go through FactoryFunctionFile, which may yield no file, so
 * only the files it returns are collected. Any validation Error aborts Gen, and the files gathered
 * so far are not returned.
 */
#include "go_service/domain/generator.h"

#include "base/error.h"
#include "codegen/golang/naming.h"
#include "codegen/naming.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/domain_service.h"
#include "go_service/domain/common/entity.h"
#include "go_service/domain/common/factory_function.h"
#include "go_service/domain/common/value_object.h"
#include "go_service/factory_files.h"
#include "go_service/names.h"

namespace vantor::go_service::domain {
namespace {

namespace expr = dsl::expr;

// Only a schema of type expr::SchemaExpr counts. A missing name or a root entry of another kind
// both throw an Error that names the schema.
const expr::SchemaExpr& FindSchema(const expr::RootExpr& root, const std::string& name) {
  const auto* schema = dynamic_cast<const expr::SchemaExpr*>(root.Schema(name));
  if (schema == nullptr) throw Error("找不到名为" + name + "的schema，无法生成領域模型");
  return *schema;
}

// The entity's identity, its repository and the factory code all read an int64 Id.
void CheckEntityId(const expr::SchemaExpr& schema) {
  // A schema without an attribute, or whose type is not an object, is reported the same way as a
  // missing id.
  const expr::Object* object =
      schema.Attribute() ? expr::AsObject(schema.Attribute()->Type) : nullptr;
  const expr::AttributeExpr* id = object ? object->Attribute("id") : nullptr;
  if (id == nullptr) {
    throw Error("schema " + schema.Name() +
                " 没有id属性，无法生成实体：实体、仓储与工厂代码都依赖它");
  }
  // Only the exact Int64 type passes. Any other integer type is rejected.
  if (id->Type != expr::Int64()) {
    throw Error("schema " + schema.Name() + " 的id属性必须是int64类型，无法生成实体");
  }
}

}  // namespace

void CheckValueObject(const expr::SchemaExpr& schema) {
  CheckModelName("schema名称", schema.Name());
  CheckGoNames(schema);
}

void CheckEntity(const expr::SchemaExpr& schema) {
  CheckValueObject(schema);
  CheckEntityId(schema);
}

// persistence_ keeps a reference to settings_. This works because members are initialized in
// declaration order and settings_ is declared before persistence_.
Generator::Generator(const Options& options, Settings settings, const run::GenContext& context)
    : modelName_(options.model_name),
      modelType_(options.model_type),
      parentPath_(CleanParentPath(options.parent_path)),
      settings_(std::move(settings)),
      out_dir_(context.out_dir),
      files_(context.files),
      persistence_(NewPersistence(ChoosePersistence(options.persistence_framework), settings_)) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  // Adds a factory function's file only when FactoryFunctionFile returns one. Otherwise nothing is
  // added for that function.
  auto append = [&](const std::string& path, const codegen::SectionTemplate& header,
                    common::FactoryFunction function) {
    auto file = common::FactoryFunctionFile(files_, out_dir_, path, header, std::move(function));
    if (file) files.push_back(std::move(*file));
  };
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    // Roots of other kinds are skipped silently.
    if (root == nullptr) continue;
    // A root without a project gets a default-constructed ProjectExpr. It lives only for this
    // iteration, which is as long as the EntitySource references to it are used.
    expr::ProjectExpr empty_project;
    const expr::ProjectExpr& project = root->Project ? *root->Project : empty_project;

    if (modelType_ == "entity") {
      // The name is checked before the lookup. CheckEntity then checks the schema's own name
      // again, together with its Go names and id.
      CheckModelName("schema名称", modelName_);
      const expr::SchemaExpr& schema = FindSchema(*root, modelName_);
      CheckEntity(schema);
      common::EntityData entity;
      entity.LoadFrom(schema, root->arena());
      files.push_back(common::EntityFile(entity, parentPath_, settings_));
      // Without a framework, only the domain entity file is written.
      if (persistence_) {
        const EntitySource source{schema, project, parentPath_, root->arena()};
        for (codegen::File& f : persistence_->EntityFiles(source)) files.push_back(std::move(f));
        // Nothing is added when the framework's start-up file is absent or already registers this
        // entity.
        if (auto start_up = persistence_->StartUpAddition(files_, out_dir_, source)) {
          files.push_back(std::move(*start_up));
        }
        go_service::RepositoryFactoryData factory_file;
        factory_file.LoadFrom(project);
        append(go_service::kRepositoryFactoryPath,
               go_service::RepositoryFactoryHeader(factory_file),
               persistence_->RepositoryFactory(source));
      }
    } else if (modelType_ == "valueObject") {
      CheckModelName("schema名称", modelName_);
      const expr::SchemaExpr& schema = FindSchema(*root, modelName_);
      CheckValueObject(schema);
      common::ValueObjectData value_object;
      value_object.LoadFrom(schema, root->arena());
      files.push_back(common::ValueObjectFile(value_object, parentPath_, settings_));
    } else if (modelType_ == "domainService") {
      CheckModelName("領域服务名称", modelName_);
      common::DomainServiceData service;
      service.LoadFrom(modelName_, parentPath_);
      files.push_back(common::DomainServiceFile(service));
      if (auto parts = persistence_ ? persistence_->DomainService(modelName_, project, parentPath_)
                                    : std::nullopt) {
        files.push_back(std::move(parts->implementation));
        go_service::DomainServiceFactoryData factory_file;
        factory_file.LoadFrom(project);
        append(go_service::kDomainServiceFactoryPath,
               go_service::DomainServiceFactoryHeader(factory_file), std::move(parts->factory));
      }
    }
  }
  return files;
}

}  // namespace vantor::go_service::domain
