/*
 * Builds the design model of a description folder as JSON. DescribeModel registers the parsers on
 * a DslContext and runs the DSL into a RootExpr. ModelWriter then walks that root, rendering types
 * as strings and collecting the schemas each type names. Service and method files are not kept in
 * the model. They are found by listing the folders the way the reader does and paired with the
 * model's services by position. ModelEnvelope runs the whole read under the controller's
 * Exclusive.
 */
#include "server/model.h"

#include <algorithm>
#include <exception>

#include "base/error.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/register.h"
#include "server/envelope.h"
#include "server/generation.h"

namespace vantor::server {
namespace {

using nlohmann::json;
namespace expr = dsl::expr;
using dsl::parser::DescriptionReader;
using dsl::parser::FolderEntry;

// How the page writes a type: primitives by keyword, schemas by name, containers around their
// element types ("array<orderItem>", "map<string, int>").
std::string TypeName(const dsl::DataType* type);

// A missing attribute renders as "", so an array without an element type shows as "array<>".
std::string ElementName(const expr::AttributeExpr* a) {
  return TypeName(a != nullptr ? a->Type : nullptr);
}

// The empty type is tested before the casts. Containers recurse, for example map<string,
// array<orderItem>>; any other type answers its own Name().
std::string TypeName(const dsl::DataType* type) {
  if (type == nullptr) return "";
  if (expr::IsEmpty(type)) return "empty";
  if (const auto* a = dynamic_cast<const expr::Array*>(type)) {
    return "array<" + ElementName(a->ElemType) + ">";
  }
  if (const auto* m = dynamic_cast<const expr::Map*>(type)) {
    return "map<" + ElementName(m->KeyType) + ", " + ElementName(m->ElemType) + ">";
  }
  return type->Name();
}

// A linear search keeps first-appearance order; lists here are short.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The schemas a type names, through lists, maps and inline objects but not through the named
// schemas themselves, in order of appearance.
void NamedSchemas(const dsl::DataType* type, std::vector<std::string>& names) {
  if (type == nullptr || expr::IsEmpty(type)) return;
  // A named schema is recorded and not entered, so its own members' schemas are not collected.
  if (const auto* user = dynamic_cast<const expr::CustomType*>(type)) {
    AddOnce(names, user->Name());
  } else if (const auto* a = dynamic_cast<const expr::Array*>(type)) {
    if (a->ElemType != nullptr) NamedSchemas(a->ElemType->Type, names);
  } else if (const auto* m = dynamic_cast<const expr::Map*>(type)) {
    if (m->KeyType != nullptr) NamedSchemas(m->KeyType->Type, names);
    if (m->ElemType != nullptr) NamedSchemas(m->ElemType->Type, names);
  } else if (const auto* o = dynamic_cast<const expr::Object*>(type)) {
    for (const expr::NamedAttributeExpr& member : *o) {
      if (member.Attribute != nullptr) NamedSchemas(member.Attribute->Type, names);
    }
  }
}

// A member is required when its object lists it, or (as the reader marks a primitive or list
// attribute) when its own validation names it.
bool IsRequired(const expr::AttributeExpr* object, const std::string& name,
                const expr::AttributeExpr* member) {
  // The object's required list is consulted first; the member's own validation is only a second
  // source.
  if (object->IsRequired(name)) return true;
  if (member == nullptr || !member->Validation) return false;
  const std::vector<std::string>& own = member->Validation->Required;
  return std::find(own.begin(), own.end(), name) != own.end();
}

// The members of an object attribute (seen through a schema); none for any other type.
json Attributes(const expr::AttributeExpr* attribute) {
  json list = json::array();
  // AsObject sees through a schema to its object; any non-object type yields an empty list.
  const expr::Object* object = attribute != nullptr ? expr::AsObject(attribute->Type) : nullptr;
  if (object == nullptr) return list;
  for (const expr::NamedAttributeExpr& member : *object) {
    const expr::AttributeExpr* a = member.Attribute;
    std::vector<std::string> schemas;
    if (a != nullptr) NamedSchemas(a->Type, schemas);
    // A member without an attribute still appears, with an empty type and description and no
    // schemas.
    list.push_back({{"name", member.Name},
                    {"type", a != nullptr ? TypeName(a->Type) : ""},
                    {"required", IsRequired(attribute, member.Name, a)},
                    {"description", a != nullptr ? a->Description : ""},
                    {"schemas", schemas}});
  }
  return list;
}

class ModelWriter {
 public:
  ModelWriter(const std::string& drume_dir, const dsl::FileReader& files)
      : dir_(drume_dir), reader_(files) {}

  // "project" is an empty object when the folder declares no project.
  json Describe(const expr::RootExpr& root) {
    json project = json::object();
    if (root.Project != nullptr) {
      project = {
          {"name", root.Project->Name},
          {"title", root.Project->Title},
          {"description", root.Project->Description},
          {"file", Relative(dsl::parser::FindDescriptionFile(reader_.files(), dir_, "project"))}};
    }
    return {{"project", project},
            {"schemas", Schemas(root)},
            {"services", Services(root)},
            {"httpServices", HTTPServices(root)}};
  }

 private:
  // Paths are answered inside the description folder: what the page shows beside each item.
  std::string Relative(const std::string& path) const {
    // The trailing "/" keeps "/d/shop" from matching "/d/shopx/a.yaml". For example,
    // "/d/shop/schemas/order.yaml" gives "schemas/order.yaml"; paths outside are returned whole.
    const std::string prefix = dir_ + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
  }

  json Schemas(const expr::RootExpr& root) {
    const std::string folder = dir_ + "/schemas";
    json list = json::array();
    for (const expr::CustomType* schema : root.Schemas) {
      // The reader found each schema's attributes in the file its name locates, and so do we.
      const dsl::parser::DescriptionFile& file = reader_.Read(folder, schema->Name());
      std::vector<std::string> combines;
      // Entries without a text name are skipped, and repeated names are kept once.
      for (const dsl::parser::DocNode& c : file.Metadata().Get("combines").List()) {
        if (std::optional<std::string> name = c.Get("name").Text()) AddOnce(combines, *name);
      }
      std::vector<std::string> nests;
      // "nests" holds the schemas reachable through this schema's type, through lists, maps and
      // inline objects.
      if (schema->Attribute() != nullptr) NamedSchemas(schema->Attribute()->Type, nests);
      list.push_back(
          {{"name", schema->Name()},
           {"description",
            schema->Attribute() != nullptr ? schema->Attribute()->Description : std::string()},
           {"file", Relative(file.path)},
           {"attributes", Attributes(schema->Attribute())},
           {"nests", nests},
           {"combines", combines}});
    }
    return list;
  }

  // The model keeps no file of a service or method. The reader takes each service folder holding
  // at least one method file, in listing order, and its method files in listing order; the same
  // walk pairs them with the model's services and methods.
  struct ServiceFiles {
    std::string service;
    std::vector<std::string> methods;
  };

  std::vector<ServiceFiles> ListServiceFiles() {
    const std::string folder = dir_ + "/services";
    std::vector<ServiceFiles> found;
    for (const FolderEntry& e : reader_.List(folder)) {
      if (!e.is_folder) continue;
      const std::string dir = folder + "/" + e.name;
      const std::string methods = dir + "/methods";
      // A service folder without a methods folder is skipped, as the reader skips it.
      if (!reader_.files().IsFolder(methods)) continue;
      ServiceFiles files;
      // Without a service.yaml the folder itself is named, with a trailing "/", such as
      // "services/order/".
      files.service = reader_.files().IsFile(dir + "/service.yaml")
                          ? Relative(reader_.Read(dir, "service").path)
                          : Relative(dir) + "/";
      for (const FolderEntry& m : reader_.List(methods)) {
        if (m.is_folder) continue;
        // Each listed method file is located again by its base name, so the answered path is the
        // one the reader would pick.
        files.methods.push_back(
            Relative(reader_.Read(methods, dsl::parser::BaseName(m.name)).path));
      }
      // A methods folder holding only folders drops the service, keeping positions aligned with
      // the model's services.
      if (!files.methods.empty()) found.push_back(std::move(files));
    }
    return found;
  }

  json Services(const expr::RootExpr& root) {
    const std::vector<ServiceFiles> files = ListServiceFiles();
    json list = json::array();
    for (size_t i = 0; i < root.Services.size(); ++i) {
      const expr::ServiceExpr* service = root.Services[i];
      // Pairing is by position: service i takes the i-th listed folder. Beyond the listed folders,
      // or beyond a folder's methods, the file is "".
      const ServiceFiles* f = i < files.size() ? &files[i] : nullptr;
      json methods = json::array();
      for (size_t k = 0; k < service->Methods.size(); ++k) {
        const expr::MethodExpr* m = service->Methods[k];
        methods.push_back({{"name", m->Name},
                           {"type", m->Type},
                           {"description", m->Description},
                           {"file", f != nullptr && k < f->methods.size() ? f->methods[k] : ""},
                           {"payload", Attributes(m->Payload)},
                           {"result", Attributes(m->Result)}});
      }
      list.push_back({{"name", service->Name},
                      {"description", service->Description},
                      {"file", f != nullptr ? f->service : ""},
                      {"methods", methods}});
    }
    return list;
  }

  json HTTPServices(const expr::RootExpr& root) {
    json list = json::array();
    // Without an API or HTTP section the list is empty.
    if (root.API == nullptr || root.API->HTTP == nullptr) return list;
    const std::string folder = dir_ + "/api/http";
    for (const expr::HTTPServiceExpr* http : root.API->HTTP->Services) {
      json routes = json::array();
      for (const expr::HTTPEndpointExpr* endpoint : http->HTTPEndpoints) {
        for (const expr::RouteExpr* route : endpoint->Routes) {
          // One entry per full path, so a route reachable at two paths appears twice with the same
          // method and verb.
          for (const std::string& path : route->FullPaths()) {
            routes.push_back(
                {{"method", endpoint->Name()}, {"verb", route->Method}, {"path", path}});
          }
        }
      }
      // An HTTP service is named after the base name of its file.
      const std::string file =
          dsl::parser::FindDescriptionFile(reader_.files(), folder, http->Name());
      list.push_back({{"name", http->Name()},
                      {"service", http->Service != nullptr ? http->Service->Name : ""},
                      {"file", Relative(file)},
                      {"paths", http->FullPaths()},
                      {"routes", routes}});
    }
    return list;
  }

  std::string dir_;
  DescriptionReader reader_;
};

}  // namespace

json DescribeModel(const std::string& drume_dir, const dsl::FileReader& files) {
  expr::RootExpr root;
  dsl::DslContext dsl;
  dsl.RegisterRoot(&root);
  // Parsers must be registered on the context, with the same root, before RunDSL fills that root.
  dsl::parser::RegisterParsers(dsl, &root, drume_dir, files);
  dsl.RunDSL();
  return ModelWriter(drume_dir, files).Describe(root);
}

std::string ModelEnvelope(GenerationController& runs, const std::string& drumes_path,
                          const std::optional<std::string>& drume_name) {
  // The name is checked before taking the lock, so a bad header never waits for a run.
  if (std::string m = CheckDrumeName(drume_name); !m.empty()) return ResponseError(kInvalid, m);
  json model;
  try {
    // The folder path is joined with no separator, as ListFolder joins it; thrown Error and
    // std::exception answer 500.
    runs.Exclusive([&] { model = DescribeModel(drumes_path + *drume_name); });
  } catch (const Error& e) {
    return ResponseError(kFailed, e.what());
  } catch (const std::exception& e) {
    return ResponseError(kFailed, e.what());
  }
  return ResponseData(model);
}

}  // namespace vantor::server
