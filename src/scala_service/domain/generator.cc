/*
 * Builds the Scala source of one schema's anemic domain model. Generator::Gen walks each
 * expression root, finds and checks the schema named by modelName and any service of the same
 * name, checks the parent module, and only then calls AnemicDomainModelData::LoadFrom. LoadFrom
 * fills a plain data struct with the entity definition, the value objects found among its members,
 * the entity methods and events derived from the service's command methods, and the package and
 * path. AnemicDomainModelFile turns that struct into a record whose keys are the names
 * kModelSection reads, and renders it through common::ScalaFile with the Future import.
 */
#include "scala_service/domain/generator.h"

#include <memory>

#include "codegen/naming.h"
#include "codegen/scala/header.h"
#include "codegen/scala/naming.h"
#include "codegen/scala/types.h"
#include "codegen/template_registry.h"
#include "scala_service/common/entity.h"
#include "scala_service/common/model.h"
#include "scala_service/common/scala_file.h"

namespace vantor::scala_service::domain {
namespace {

namespace expr = dsl::expr;
namespace scala = codegen::scala;

// The only modelType Gen acts on; it is compared before any root is read, so any other value
// yields an empty file list.
constexpr char kAnemicDomainModel[] = "anemicDomainModel";

// Every domain event carries the time it occurred on as its last parameter: the entity behaviour
// passes it by name, or last when it passes the others by position.
constexpr char kOccurredOn[] = "\toccurredOn: String,\n)";

// Rendered once per entity. An update method threads one `var updated<E>` through each
// UpdateMethodParameter line and returns it; every other method returns `copy()`. Each event's
// ParameterDef comes from EventDef and ends with "\n)", so the line renders as e.g. "final case
// class HadCreateUser(\n\t...\n\toccurredOn: String,\n)extends DomainEvent".
constexpr char kModelSection[] = R"(object {{ .FirstUpperName }} {
{{- range .ValueObjects }}
  final case class {{ ident .FirstUpperName }} {{ .ValueObjectDef }}
{{- end }}
  final case class {{ ident .FirstUpperName }} {{ .EntityDef }}{
{{- range .EntityMethodDatas }}
{{- if .IsUpdate }}
    def update{{ .ParameterDef }}: {{ ident $.FirstUpperName }} = {
      var updated{{ $.FirstUpperName }} = this
{{- range .UpdateMethodParameter }}
      {{ .Line }}
{{- end }}
      updated{{ $.FirstUpperName }}
    }
{{- else }}
    def {{ ident .FirstLowerName }}{{ .ParameterDef }}: {{ ident $.FirstUpperName }} = {
      copy()
    }
{{- end }}
{{- end }}
  }

  sealed trait DomainEvent {
    def occurredOn: String
  }
{{- range .DomainEventDatas }}
  final case class Had{{ .FirstUpperName }}{{ .ParameterDef }}extends DomainEvent
{{- end }}
  trait {{ .FirstUpperName }}Repository {
    def save({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}): Future[Option[{{ ident .FirstUpperName }}]]

    def remove({{ ident .FirstLowerName }}: {{ ident .FirstUpperName }}): Future[Option[{{ ident .FirstUpperName }}]]

    def findOne(queryOptions: Map[String, Any]): Future[Option[{{ ident .FirstUpperName }}]]

    def find(queryOptions: Map[String, Any]): Future[(Long, List[{{ ident .FirstUpperName }}])]
  }
}
)";
// Registers kModelSection under this key with a description; AnemicDomainModelFile passes the same
// template text again to ScalaFile.
VANTOR_BUILTIN_TEMPLATE(
    kModelSection, "scala/anemic-domain-model-object-struct",
    "domain model: an entity's case class, value objects, update methods and events");

// The parameter list of an attribute of type `object`.
std::string ObjectDef(const expr::Object* object, bool all_optional) {
  // ScalaTypeDef takes an attribute, so the object is wrapped in one; the constructor takes a
  // non-const pointer, hence the cast.
  expr::AttributeExpr att(const_cast<expr::Object*>(object));
  // Same flags as the entity definition in LoadFrom, except that all_optional is forwarded;
  // LoadFrom always passes false.
  return scala::ScalaTypeDef(&att, false, true, false, all_optional);
}

// Example: "(\n\tname: String,\n)" loses its last character and becomes "(\n\tname:
// String,\n\toccurredOn: String,\n)".
std::string EventDef(const std::string& def) {
  // def ends with ")"; the time goes before it.
  return def.substr(0, def.size() - 1) + kOccurredOn;
}

}  // namespace

// Order: names, entity definition, value objects, then methods and events from the service, then
// package and path. The package and path come out the same whether or not there is a service.
void AnemicDomainModelData::LoadFrom(expr::RootExpr& root, const expr::SchemaExpr& schema,
                                     const expr::ServiceExpr* service, const common::Layout& layout,
                                     const std::string& parent_path) {
  // For schema "user", FirstUpperName is "User" and the file is User.scala; FirstLowerName stays
  // "user".
  FirstUpperName = codegen::CamelCase(schema.Name(), true);
  FirstLowerName = schema.Name();
  // Throws when the schema is not an object; the label names the generator in the message.
  const expr::Object& object = common::SchemaObject(schema, "領域模型");
  EntityDef = scala::ScalaTypeDef(schema.Attribute(), false, true, false, false);

  // A value object is named as the entity's member type names it: after its schema, or after
  // the member for an object written inline; one declaration per name.
  for (const expr::NamedAttributeExpr& member : object) {
    // A member without an attribute gets no type, so it cannot become a value object.
    const dsl::DataType* type = member.Attribute ? member.Attribute->Type : nullptr;
    const expr::AttributeExpr* holder = member.Attribute;
    const expr::Object* value_object = expr::AsObject(type);
    if (value_object == nullptr) {
      // For an array member, the element's attribute becomes the holder, so the value object is
      // named after the element type rather than the array.
      if (const expr::Array* array = expr::AsArray(type)) {
        holder = array->ElemType;
        value_object = expr::AsObject(holder ? holder->Type : nullptr);
      }
    }
    // Members that are neither objects nor arrays of objects produce no value object.
    if (value_object == nullptr) continue;
    const std::string name = scala::ScalaMemberTypeDef(holder, member.Name, true, false);
    bool declared = false;
    // Linear scan by name: when two members share a type name, only the first member's definition
    // is kept.
    for (const ValueObjectData& v : ValueObjects) declared = declared || v.FirstUpperName == name;
    if (!declared) ValueObjects.push_back({name, ObjectDef(value_object, false)});
  }

  // Without a service, the file still carries the entity, value objects and repository, but its
  // method and event lists stay empty.
  if (service == nullptr) {
    PackName = layout.Package(common::WithModule("domain", parent_path));
    RelativePath =
        layout.Path(common::WithModule("domain", parent_path), FirstUpperName + ".scala");
    return;
  }
  // E.g. service "user" gives "User", so the recognised commands are createUser, removeUser and
  // updateUser.
  const std::string svc = codegen::CamelCase(service->Name, true);
  // Every message carries the entity's id; the create event carries the one the service made up
  // when the payload has none. An update changes what it carries, but always names its entity.
  const std::string id = service->Name + "Id";
  const std::string id_type = common::IdType(root, *service);
  for (const expr::MethodExpr* method : service->Methods) {
    // Queries and other non-command methods contribute neither a method nor an event.
    if (method->Type != "command") continue;
    const bool is_create = method->Name == "create" + svc;
    const bool is_remove = method->Name == "remove" + svc;
    const bool is_update = method->Name == "update" + svc;
    // The flattened payload; the header says a non-object payload throws.
    const expr::Object* flat = common::FlatPayload(root, *method);
    const std::string event = codegen::CamelCase(method->Name, true);
    // Create and remove only emit an event; the entity gets no method for them.
    if (is_create || is_remove) {
      std::string def = common::FlatDef(*flat, false, id);
      // When the payload has no id member, it is prepended: "(\n\tname: String,\n)" becomes
      // "(\n\tuserId: <id type>,\n\tname: String,\n)", since substr(1) drops the opening "(".
      if (flat->Attribute(id) == nullptr) {
        def = "(\n\t" + codegen::scala::Ident(id) + ": " + id_type + "," + def.substr(1);
      }
      DomainEventDatas.push_back({event, EventDef(def)});
    } else if (is_update) {
      // The update method keeps the command's name as written and renders through the IsUpdate
      // branch of the template.
      EntityMethodData entity_method{method->Name, true, common::FlatDef(*flat, true, id), {}};
      std::vector<std::pair<std::string, std::string>> params;
      // The id member is skipped: it names the entity and is not applied to it.
      for (const expr::NamedAttributeExpr& member : *flat) {
        if (member.Name == id) continue;
        params.push_back(
            {member.Name, common::PlainType(common::FlatMemberType(member, false, id))});
      }
      // UpdateLines turns each (name, plain type) pair into a statement on the `updated<E>`
      // variable declared by the template.
      for (const std::string& line :
           common::UpdateLines(object, params, "updated" + FirstUpperName)) {
        entity_method.UpdateMethodParameter.push_back({line});
      }
      EntityMethodDatas.push_back(std::move(entity_method));
      // The update event uses the same FlatDef(..., true, id) parameter list as the method, plus
      // occurredOn.
      DomainEventDatas.push_back({event, EventDef(common::FlatDef(*flat, true, id))});
    } else {
      // Any other command, e.g. freeze, gets a method of its own name returning copy() and a
      // HadFreeze event.
      const std::string def = common::FlatDef(*flat, false, id);
      EntityMethodDatas.push_back({method->Name, false, def, {}});
      DomainEventDatas.push_back({event, EventDef(def)});
    }
  }
  PackName = layout.Package(common::WithModule("domain", parent_path));
  RelativePath = layout.Path(common::WithModule("domain", parent_path), FirstUpperName + ".scala");
}

// Copies the struct into nested records; each key must equal the field name the template reads,
// and nested lists become the `range` sources.
codegen::File AnemicDomainModelFile(const AnemicDomainModelData& data) {
  codegen::List value_objects, methods, events;
  for (const ValueObjectData& v : data.ValueObjects) {
    value_objects.emplace_back(codegen::Record()
                                   .Set("FirstUpperName", v.FirstUpperName)
                                   .Set("ValueObjectDef", v.ValueObjectDef));
  }
  for (const EntityMethodData& m : data.EntityMethodDatas) {
    codegen::List params;
    for (const UpdateMethodParameterData& p : m.UpdateMethodParameter) {
      params.emplace_back(codegen::Record().Set("Line", p.Line));
    }
    methods.emplace_back(codegen::Record()
                             .Set("FirstLowerName", m.FirstLowerName)
                             .Set("IsUpdate", m.IsUpdate)
                             .Set("ParameterDef", m.ParameterDef)
                             .Set("UpdateMethodParameter", std::move(params)));
  }
  for (const DomainEventData& e : data.DomainEventDatas) {
    events.emplace_back(codegen::Record()
                            .Set("FirstUpperName", e.FirstUpperName)
                            .Set("ParameterDef", e.ParameterDef));
  }
  codegen::Record record;
  record.Set("FirstUpperName", data.FirstUpperName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("EntityDef", data.EntityDef)
      .Set("PackName", data.PackName)
      .Set("RelativePath", data.RelativePath)
      .Set("ValueObjects", std::move(value_objects))
      .Set("EntityMethodDatas", std::move(methods))
      .Set("DomainEventDatas", std::move(events));
  // The path and package decide where the file goes; the Future import serves the repository
  // trait.
  return common::ScalaFile(data.RelativePath, data.PackName, {"scala.concurrent.Future"},
                           "anemic-domain-model-object-struct", kModelSection, std::move(record));
}

Generator::Generator(const Options& options)
    : modelName_(options.model_name),
      modelType_(options.model_type),
      parentPath_(options.parent_path),
      subProjectName_(options.sub_project_name),
      persistenceFramework_(options.persistence_framework) {}

// Every check and lookup for a root runs before its LoadFrom, so a bad schema, service name or
// parent module throws before that root's file is built; the result has one file per expression
// root.
std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  if (modelType_ != kAnemicDomainModel) return files;
  for (dsl::Root* r : roots) {
    // Roots of any other kind are skipped.
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    if (root == nullptr) continue;
    const expr::SchemaExpr& schema = common::FindSchema(*root, modelName_, "領域模型");
    common::CheckSchema(schema, "領域模型");
    // The service is optional; its names are checked only when it exists.
    const expr::ServiceExpr* service = root->Service(modelName_);
    if (service != nullptr) common::CheckServiceNames(*service);
    const common::Layout layout(*root, subProjectName_);
    // The parent path is checked for every root and its checked value is used to place the file.
    const std::string& parent = common::CheckedModule("領域模型父模块路径", parentPath_);
    AnemicDomainModelData data;
    data.LoadFrom(*root, schema, service, layout, parent);
    files.push_back(AnemicDomainModelFile(data));
  }
  return files;
}

// Factory through which the command table creates this generator.
std::unique_ptr<codegen::Generator> NewGenerator(const Options& options) {
  return std::make_unique<Generator>(options);
}

}  // namespace vantor::scala_service::domain
