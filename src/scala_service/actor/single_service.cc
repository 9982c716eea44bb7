/*
 * Fills SingleServiceData for one method from the parsed DSL root. It sets the method's names and
 * kind flags, its flattened payload and entity id expression, the paging arguments for a list, and
 * import paths for both actor variants. When a schema named like the service has an object type,
 * it also builds the Scala expression that constructs the entity on create. ToRecord turns the
 * loaded fields into a template Record, so LoadFrom must run first. ApplicationPackage and
 * ApplicationPath place every behaviour in the application package under the parent module.
 */
#include "scala_service/actor/single_service.h"

#include "codegen/naming.h"
#include "codegen/scala/naming.h"
#include "codegen/scala/types.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/types.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"

namespace vantor::scala_service::actor {
namespace {

namespace expr = dsl::expr;

constexpr char kApplication[] = "actor.behaviors.application";

}  // namespace

void SingleServiceData::LoadFrom(expr::RootExpr& root, const expr::MethodExpr& method,
                                 const common::Layout& layout, const std::string& parent_module) {
  FirstUpperName = codegen::CamelCase(method.Name, true);
  FirstLowerName = method.Name;
  EntityFirstLowerName = method.Service ? method.Service->Name : "";
  EntityFirstUpperName = codegen::CamelCase(EntityFirstLowerName, true);
  SingleServiceType = common::MethodTypeName(method);
  IsCommand = method.Type == "command";
  // The kind is chosen by exact name. For service user, "createUser" sets IsCreate, while
  // "freezeUser" sets no kind flag.
  IsCreate = method.Name == "create" + EntityFirstUpperName;
  IsUpdate = method.Name == "update" + EntityFirstUpperName;
  IsRemove = method.Name == "remove" + EntityFirstUpperName;
  IsGet = method.Name == "get" + EntityFirstUpperName;
  IsList = method.Name == "list" + EntityFirstUpperName;
  PackName = ApplicationPackage(layout, parent_module);
  RelativePath = ApplicationPath(layout, parent_module, FirstUpperName + "Behavior.scala");

  // An update names only what changes, and the entity it changes.
  const std::string id = EntityFirstLowerName + "Id";
  // PayloadDef and every PayloadData come from this same flattened object, so the parameter list
  // and the member list agree.
  expr::Object* flat = common::FlatPayload(root, method);
  PayloadDef = common::FlatDef(*flat, IsUpdate, id);
  PayloadDatas.clear();
  for (const expr::NamedAttributeExpr& member : *flat) {
    const std::string def = common::FlatMemberType(member, IsUpdate, id);
    // IsOption is a prefix test on the rendered type: "Option[Int]" gives true and "Int" gives
    // false.
    PayloadDatas.push_back({member.Name, def.rfind("Option[", 0) == 0, member.Name == id,
                            member.Name == "createTime"});
  }
  // A method without a service falls back to String ids.
  IdType = method.Service ? common::IdType(root, *method.Service) : "String";
  // When the payload carries svc + "Id", for example payloadData.userId, the request uses it.
  // Otherwise a new id of IdType is made, as for a create.
  EntityIdExpression = flat->Attribute(id) != nullptr ? "payloadData." + codegen::scala::Ident(id)
                                                      : common::NewIdExpression(IdType);
  // Both arguments end up as Option expressions. A missing member gives "None", an Option member
  // is passed as it is, and a plain member is wrapped, so limit: Int gives
  // "Some(payloadData.limit)".
  for (auto [name, argument] : {std::pair{"offset", &OffsetArgument}, {"limit", &LimitArgument}}) {
    *argument = "None";
    for (const PayloadData& p : PayloadDatas) {
      if (p.FirstLowerName != name) continue;
      *argument = p.IsOption ? "payloadData." + p.FirstLowerName
                             : "Some(payloadData." + p.FirstLowerName + ")";
    }
  }
  // Cleared so that loading the same object again does not repeat imports.
  ProjectImports.clear();
  // All four import paths are computed for every method. Only the entity behaviour's package
  // includes the parent module; the repositories and the shard entity do not.
  EntityBehaviorImport =
      layout.Package(common::WithModule("actor.behaviors.domain", parent_module)) + "." +
      EntityFirstUpperName + "EntityBehavior";
  RepositoryImport = layout.Package("actor.behaviors.infrastructure.repository") + "." +
                     EntityFirstUpperName + "RepositoryBehavior";
  ShardRepositoryImport = layout.Package("actor.behaviors.infrastructure.repository") + ".Shard" +
                          EntityFirstUpperName + "RepositoryBehavior";
  ShardEntityImport = layout.Package("actor.behaviors.domain") + ".EntityEntityBehavior";
  // A null here, meaning no entry under the service's name or one that is not a SchemaExpr, skips
  // the domain import. It also leaves EntityConstruction and EntityIdText unchanged.
  const expr::SchemaExpr* schema =
      dynamic_cast<const expr::SchemaExpr*>(root.Schema(EntityFirstLowerName));
  if (schema != nullptr) {
    ProjectImports.push_back(common::DomainImport(layout, schema->Name()));
    const expr::Object* entity =
        expr::AsObject(schema->Attribute() ? schema->Attribute()->Type : nullptr);
    if (entity != nullptr) {
      // Maps each entity member to its Scala value and type. Payload members are set first, then
      // the id member and createTime are overwritten. An entity therefore gets a new id and the
      // current time even when the payload has a member of that name.
      std::map<std::string, common::Given> given;
      for (const expr::NamedAttributeExpr& member : *flat) {
        given[member.Name] = {"payloadData." + codegen::scala::Ident(member.Name),
                              common::FlatMemberType(member, IsUpdate, id)};
      }
      const std::string id_member = common::EntityIdMember(*entity, EntityFirstLowerName);
      if (!id_member.empty()) given[id_member] = {common::NewIdExpression(IdType), IdType};
      given["createTime"] = {"DateTime.now().toString(\"yyyy-MM-dd HH:mm:ss\")", "String"};
      // The ten spaces indent the construction to where the template places it.
      EntityConstruction = common::EntityConstruction(codegen::scala::Ident(EntityFirstUpperName),
                                                      *entity, given, "          ");
      EntityIdText = common::EntityIdText(*entity, EntityFirstLowerName, "entity");
    }
  }
}

// Payload members become a list of nested records, one per member, keyed like PayloadData's
// fields.
codegen::Record SingleServiceData::ToRecord() const {
  codegen::List payload;
  for (const PayloadData& p : PayloadDatas) {
    payload.emplace_back(codegen::Record()
                             .Set("FirstLowerName", p.FirstLowerName)
                             .Set("IsOption", p.IsOption)
                             .Set("IsEntityId", p.IsEntityId)
                             .Set("IsCreateTime", p.IsCreateTime));
  }
  codegen::Record record;
  record.Set("FirstUpperName", FirstUpperName)
      .Set("FirstLowerName", FirstLowerName)
      .Set("EntityFirstUpperName", EntityFirstUpperName)
      .Set("EntityFirstLowerName", EntityFirstLowerName)
      .Set("PackName", PackName)
      .Set("RelativePath", RelativePath)
      .Set("SingleServiceType", SingleServiceType)
      .Set("IsCommand", IsCommand)
      .Set("IsCreate", IsCreate)
      .Set("IsUpdate", IsUpdate)
      .Set("IsRemove", IsRemove)
      .Set("IsGet", IsGet)
      .Set("IsList", IsList)
      .Set("PayloadDef", PayloadDef)
      .Set("PayloadDatas", std::move(payload))
      .Set("IdType", IdType)
      .Set("EntityIdExpression", EntityIdExpression)
      .Set("EntityConstruction", EntityConstruction)
      .Set("EntityIdText", EntityIdText)
      .Set("OffsetArgument", OffsetArgument)
      .Set("LimitArgument", LimitArgument);
  return record;
}

std::string ApplicationPackage(const common::Layout& layout, const std::string& parent_module) {
  return layout.Package(common::WithModule(kApplication, parent_module));
}

std::string ApplicationPath(const common::Layout& layout, const std::string& parent_module,
                            const std::string& name) {
  return layout.Path(common::WithModule(kApplication, parent_module), name);
}

}  // namespace vantor::scala_service::actor
