#include "dsl/parser/schema_parser.h"

#include <algorithm>
#include <vector>

#include "dsl/engine/error.h"
#include "dsl/parser/attribute_entry.h"
#include "dsl/parser/description_file.h"

namespace vantor::dsl::parser {
namespace {

class SchemaReader {
 public:
  SchemaReader(expr::RootExpr* root, const std::string& drume_dir, const FileReader& files)
      : reader_(files),
        ctx_{root, &reader_, drume_dir + "/attributes"},
        folder_(drume_dir + "/schemas") {}

  void Run() {
    for (const FolderEntry& e : reader_.List(folder_)) {
      if (e.is_folder) continue;
      DocNode meta = reader_.Read(folder_, BaseName(e.name)).Metadata();
      // The schema's attributes are read later from the file its name finds: a file that names
      // no schema (empty, comments only, no metadata.name) is named here, while it is known.
      const std::string name = meta.Get("name").Text().value_or("");
      if (name.empty()) {
        throw Error("description file \"" + folder_ + "/" + e.name +
                    "\": \"metadata.name\" is missing; a schema file names its schema");
      }
      Arena& arena = ctx_.root->arena();
      auto* attribute = arena.New<expr::AttributeExpr>(arena.New<expr::Object>(),
                                                       meta.Get("description").Text().value_or(""));
      ctx_.root->Schemas.push_back(arena.New<expr::SchemaExpr>(name, attribute));
    }
    std::vector<expr::CustomType*> schemas = ctx_.root->Schemas;
    for (expr::CustomType* s : schemas) ParseSchema(s->Name(), s->Name());
  }

 private:
  // Sets the attributes of schema_name, then those of its combines, into root_schema's object.
  void ParseSchema(const std::string& schema_name, const std::string& root_schema) {
    if (std::find(chain_.begin(), chain_.end(), schema_name) != chain_.end()) {
      std::string path;
      for (const auto& s : chain_) path += s + " -> ";
      throw Error("schema \"" + root_schema +
                  "\": combines lead back to a schema being read: " + path + schema_name);
    }
    DocNode meta = reader_.Read(folder_, schema_name).Metadata();
    expr::Object* object = expr::AsObject(ctx_.root->Schema(root_schema));
    if (object == nullptr) throw Fault("schema " + root_schema + " has no object");
    for (const DocNode& entry : meta.Get("attributes").List()) {
      auto [name, attribute] = ReadAttributeEntry(ctx_, entry, schema_name);
      object->Set(name, attribute);
    }
    chain_.push_back(schema_name);
    for (const DocNode& combined : meta.Get("combines").List()) {
      combined.RequireMap();
      std::optional<std::string> name = combined.Get("name").Text();
      if (!name) throw Error(combined.Problem("needs a \"name\""));
      // The name is looked up as a file of the schemas folder: a path would read elsewhere.
      if (name->empty() || *name == "." || *name == ".." ||
          name->find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        throw Error(combined.Get("name").Problem(
            "must name a schema of the schemas folder, not \"" + *name + "\""));
      }
      ParseSchema(*name, root_schema);
    }
    chain_.pop_back();
  }

  DescriptionReader reader_;
  AttributeContext ctx_;
  std::string folder_;
  std::vector<std::string> chain_;  // schemas being read, outermost first
};

}  // namespace

void SchemaParser::Parse() { SchemaReader(root_, drume_dir_, files_).Run(); }

}  // namespace vantor::dsl::parser
