/*
 * Runs the domain command. For each DSL root it generates files by modelType. An entity gets its
 * struct plus, for beego or pg, a persistence model, a repository and a repository factory
 * function. A value object gets its struct. A domain service gets its interface plus, for pg, an
 * implementation and a factory function. The constructor reads the options once; Gen looks up the
 * named schema in each root and collects the files. A factory file is added only when
 * FactoryFunctionFile finds the function undeclared.
 */
#include "korvo/domain/generator.h"

#include "dsl/engine/error.h"
#include "dsl/expr/root.h"
#include "korvo/domain/beego/model.h"
#include "korvo/domain/beego/repository.h"
#include "korvo/domain/beego/repository_factory.h"
#include "korvo/domain/common/domain_service.h"
#include "korvo/domain/common/entity.h"
#include "korvo/domain/common/factory_function.h"
#include "korvo/domain/common/value_object.h"
#include "korvo/domain/pg/domain_service.h"
#include "korvo/domain/pg/model.h"
#include "korvo/domain/pg/repository.h"
#include "korvo/domain/pg/repository_factory.h"
#include "korvo/project/common/factory.h"

namespace vantor::korvo::domain {
namespace {

namespace expr = dsl::expr;

const expr::SchemaExpr& FindSchema(const expr::RootExpr& root, const std::string& name) {
  // A name that resolves to something other than a schema is treated as missing.
  const auto* schema = dynamic_cast<const expr::SchemaExpr*>(root.Schema(name));
  if (schema == nullptr) throw Error("找不到名为" + name + "的schema，无法生成領域模型");
  return *schema;
}

// The entity's identity, its repository and the factory code all read an int64 Id.
void CheckEntityId(const expr::SchemaExpr& schema) {
  const expr::Object* object =
      schema.Attribute() ? expr::AsObject(schema.Attribute()->Type) : nullptr;
  const expr::AttributeExpr* id = object ? object->Attribute("id") : nullptr;
  if (id == nullptr) {
    throw Error("schema " + schema.Name() +
                " 没有id属性，无法生成实体：实体、仓储与工厂代码都依赖它");
  }
  // Compares against the DSL's Int64 type, so an id of any other type, including other integer
  // types, is rejected.
  if (id->Type != expr::Int64()) {
    throw Error("schema " + schema.Name() + " 的id属性必须是int64类型，无法生成实体");
  }
}

// "order/item/" and "/order/item" name the same package as "order/item".
std::string TrimSlashes(std::string path) {
  // For an empty or all-slash path such as "///", find_first_not_of gives npos and the erase
  // clears it all. find_last_not_of then gives npos, and npos + 1 is 0, so nothing more is erased.
  path.erase(0, path.find_first_not_of('/'));
  path.erase(path.find_last_not_of('/') + 1);
  return path;
}

}  // namespace

Generator::Generator(const run::Options& options, Settings settings, std::string out_dir)
    : modelName_(run::OptString(options, "modelName")),
      modelType_(run::OptString(options, "modelType")),
      parentPath_(TrimSlashes(run::OptString(options, "parentPath"))),
      persistenceFramework_(run::OptString(options, "persistenceFramework")),
      settings_(std::move(settings)),
      out_dir_(std::move(out_dir)) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  // Factory helpers return nothing when the function is already declared, and those cases add no
  // file.
  auto append = [&](std::optional<codegen::File> file) {
    if (file) files.push_back(std::move(*file));
  };
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    // Roots that are not RootExpr are skipped.
    if (root == nullptr) continue;
    expr::ProjectExpr empty_project;
    // A root without a project block uses a default-constructed project, whose Repository then
    // starts every import path.
    const expr::ProjectExpr& project = root->Project ? *root->Project : empty_project;
    project::common::RepositoryFactoryData repository_factory_file;
    repository_factory_file.LoadFrom(project);
    // Built before branching because the beego and pg repository factory cases both need it.
    // FactoryFunctionFile uses it only when the factory file does not exist yet.
    const codegen::SectionTemplate repository_factory_header =
        project::common::RepositoryFactoryHeader(repository_factory_file);

    if (modelType_ == "entity") {
      const expr::SchemaExpr& schema = FindSchema(*root, modelName_);
      // An invalid or missing id throws before any file of this entity is built, which aborts the
      // whole Gen call.
      CheckEntityId(schema);
      common::EntityData entity;
      entity.LoadFrom(schema, root->arena());
      files.push_back(common::EntityFile(entity, parentPath_, settings_));
      // Any other persistenceFramework value, including empty, writes only the entity file.
      if (persistenceFramework_ == "beego") {
        beego::ModelData model;
        model.LoadFrom(schema, project, parentPath_, root->arena());
        files.push_back(beego::ModelFile(model));
        beego::RepositoryData repository;
        repository.LoadFrom(schema, project, parentPath_);
        files.push_back(beego::RepositoryFile(repository, settings_));
        beego::RepositoryFactoryData factory;
        factory.LoadFrom(schema, project, parentPath_);
        append(common::FactoryFunctionFile(out_dir_, project::common::kRepositoryFactoryPath, repository_factory_header,
                                           beego::RepositoryFactoryFunc(factory, settings_)));
      } else if (persistenceFramework_ == "pg") {
        pg::ModelData model;
        model.LoadFrom(schema, project, parentPath_, root->arena());
        files.push_back(pg::ModelFile(model));
        pg::RepositoryData repository;
        repository.LoadFrom(schema, project, parentPath_);
        files.push_back(pg::RepositoryFile(repository, settings_));
        pg::RepositoryFactoryData factory;
        factory.LoadFrom(schema, project, parentPath_);
        append(common::FactoryFunctionFile(out_dir_, project::common::kRepositoryFactoryPath, repository_factory_header,
                                           pg::RepositoryFactoryFunc(factory, settings_)));
      }
    } else if (modelType_ == "valueObject") {
      // Value objects get only their struct, whatever persistence framework is chosen.
      common::ValueObjectData value_object;
      value_object.LoadFrom(FindSchema(*root, modelName_), root->arena());
      files.push_back(common::ValueObjectFile(value_object, parentPath_, settings_));
    } else if (modelType_ == "domainService") {
      common::DomainServiceData service;
      // Domain services need no schema; only modelName_ and the parent path name them.
      service.LoadFrom(modelName_, parentPath_);
      files.push_back(common::DomainServiceFile(service));
      // Only pg has a domain service implementation; with any other value just the interface file
      // is written.
      if (persistenceFramework_ == "pg") {
        pg::DomainServiceData implementation;
        implementation.LoadFrom(modelName_);
        files.push_back(pg::DomainServiceFile(implementation, settings_));
        // The domain service factory file gets its own header, built from the project like the
        // repository one.
        project::common::DomainServiceFactoryData factory_file;
        factory_file.LoadFrom(project);
        pg::DomainServiceFactoryData factory;
        factory.LoadFrom(modelName_, project, parentPath_);
        append(common::FactoryFunctionFile(
            out_dir_, project::common::kDomainServiceFactoryPath,
            project::common::DomainServiceFactoryHeader(factory_file),
            pg::DomainServiceFactoryFunc(factory, settings_)));
      }
    }
  }
  return files;
}

}  // namespace vantor::korvo::domain
