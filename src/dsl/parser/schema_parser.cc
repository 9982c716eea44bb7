#include "dsl/parser/schema_parser.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/error.h"
#include "dsl/expr/schema.h"
#include "dsl/parser/attribute_entry.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/member_names.h"

namespace vantor::dsl::parser {
namespace {

class SchemaReader {
 public:
  SchemaReader(expr::RootExpr* root, const std::string& drume_dir, const FileReader& files,
               ReadReport* report)
      : reader_(files, report),
        ctx_{root, &reader_, drume_dir + "/attributes"},
        folder_(drume_dir + "/schemas"),
        report_(report) {}

  void Run() {
    const std::vector<FolderEntry>& entries = reader_.List(folder_);
    reader_.ReadAhead(FilePaths(folder_, entries));
    for (const FolderEntry& e : entries) {
      if (e.is_folder) continue;
      const std::string path = folder_ + "/" + e.name;
      Attempt(report_, Position{path}, [&] { Declare(path, BaseName(e.name)); });
    }
    std::vector<expr::CustomType*> schemas = ctx_.root->Schemas;
    for (expr::CustomType* s : schemas) {
      const std::string name = s->Name();
      expr::Object* object = expr::AsObject(ctx_.root->Schema(name));
      if (object == nullptr) throw Fault("schema " + name + " has no object");
      // Problems inside a schema are recorded where they arise; a cycle or a chain too deep
      // ends here.
      Position where{folder_};
      if (report_ != nullptr && report_->schema_files.count(name)) {
        where = report_->schema_files.at(name);
      }
      Attempt(report_, where, [&] {
        for (const auto& [member, attribute] : Combine(name, name).members) {
          object->Set(member, attribute);
        }
      });
    }
    Attempt(report_, Position{folder_},
            [&] { CheckSchemaNesting(ctx_.root->Schemas, kMaxSchemaNesting); });
  }

 private:
  // What a schema file and, recursively, its combines set into a schema's object: the members in
  // the order of their first setting, each with the attribute set last. Setting these one by one
  // has the effect of setting every attribute of every file in reading order.
  struct Combined {
    std::vector<std::pair<std::string, expr::AttributeExpr*>> members;
    std::unordered_map<std::string, size_t> position;  // of a member name in members
    std::vector<std::string> combines;                 // as the file lists them
    size_t height = 1;  // schemas on the longest combines chain from this one, itself included

    void Set(const std::string& name, expr::AttributeExpr* attribute) {
      auto [it, fresh] = position.try_emplace(name, members.size());
      if (fresh) {
        members.emplace_back(name, attribute);
      } else {
        members[it->second].second = attribute;
      }
    }
  };

  // Adds the schema the file names, without its attributes, so that every schema can be named
  // before any is read.
  void Declare(const std::string& path, const std::string& base) {
    const DescriptionFile& file = reader_.Read(folder_, base);
    CheckDocument(report_, file, "Schema");
    DocNode meta = file.Metadata();
    WarnUnknownKeys(report_, meta, {"name", "description", "attributes", "combines"});
    // The schema's attributes are read later from the file its name finds: a file that names
    // no schema (empty, comments only, no metadata.name) is named here, while it is known.
    DocNode name_node = meta.Get("name");
    const std::string name = name_node.Text().value_or("");
    if (name.empty()) {
      throw Error("description file \"" + path +
                      "\": \"metadata.name\" is missing; a schema file names its schema",
                  name_node.Where());
    }
    name_node.RequireName(name);
    Arena& arena = ctx_.root->arena();
    auto* attribute = arena.New<expr::AttributeExpr>(arena.New<expr::Object>(),
                                                     meta.Get("description").Text().value_or(""));
    auto* schema = arena.New<expr::SchemaExpr>(name, attribute);
    ctx_.root->Schemas.push_back(schema);
    if (report_ != nullptr) {
      report_->schema_files.emplace(name, name_node.Where());
      report_->places.emplace(schema, name_node.Where());
    }
  }

  // The members schema_name and its combines set, read once per run: a schema that several
  // schemas combine, or one reached along many paths, is read and combined once. root_schema
  // names the schema whose reading this is part of, for messages.
  const Combined& Combine(const std::string& schema_name, const std::string& root_schema) {
    if (auto done = combined_.find(schema_name); done != combined_.end()) {
      if (chain_.size() + done->second.height > kMaxSchemaNesting) {
        std::vector<std::string> chain = chain_;
        chain.push_back(schema_name);
        TooDeep(root_schema, std::move(chain));
      }
      return done->second;
    }
    if (std::find(chain_.begin(), chain_.end(), schema_name) != chain_.end()) {
      std::string path;
      for (const auto& s : chain_) path += s + " -> ";
      throw Error("schema \"" + root_schema +
                  "\": combines lead back to a schema being read: " + path + schema_name);
    }
    DocNode meta = reader_.Read(folder_, schema_name).Metadata();
    Combined combined;
    MemberNames names(forms_);
    for (const DocNode& entry : meta.Get("attributes").List()) {
      Attempt(report_, entry, [&] {
        auto [name, attribute] = ReadAttributeEntry(ctx_, entry, schema_name);
        names.Add(name, entry);
        combined.Set(name, attribute);
      });
    }
    chain_.push_back(schema_name);
    // A problem below is recorded by a caller that reads on: the chain must not keep this schema.
    struct Pop {
      std::vector<std::string>& chain;
      ~Pop() { chain.pop_back(); }
    } pop{chain_};
    if (chain_.size() > kMaxSchemaNesting) TooDeep(root_schema, chain_);
    for (const DocNode& entry : meta.Get("combines").List()) {
      Attempt(report_, entry, [&] {
        entry.RequireMap();
        WarnUnknownKeys(report_, entry, {"name"});
        DocNode name_node = entry.Get("name");
        std::optional<std::string> name = name_node.Text();
        if (!name) throw entry.Failure("needs a \"name\"");
        // The name is looked up as a file of the schemas folder: a path would read elsewhere.
        if (name->empty() || *name == "." || *name == ".." ||
            name->find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
          throw name_node.Failure("must name a schema of the schemas folder, not \"" + *name +
                                  "\"");
        }
        if (report_ != nullptr) report_->combines[schema_name].push_back(*name);
        const Combined& other = PlaceErrors(
            name_node, [&]() -> const Combined& { return Combine(*name, root_schema); });
        copied_ += other.members.size();
        if (copied_ > kMaxCombinedMembers) {
          throw name_node.Failure("combines copy more than " + std::to_string(kMaxCombinedMembers) +
                                  " members in all; schema \"" + root_schema +
                                  "\" is refused at \"" + *name + "\"");
        }
        for (const auto& [member, attribute] : other.members) {
          names.Combine(member, *name, name_node);
          combined.Set(member, attribute);
        }
        combined.height = std::max(combined.height, other.height + 1);
        combined.combines.push_back(*name);
      });
    }
    combined.position = {};  // only needed while the members are gathered
    return combined_.emplace(schema_name, std::move(combined)).first->second;
  }

  // Refuses a combines chain deeper than the limit. `chain` ends with the schema that reaches too
  // deep; when that one was read before, the chain goes on below it along the first combines (in
  // reading order) that are deep enough, the chain reading it again would have found.
  [[noreturn]] void TooDeep(const std::string& root_schema, std::vector<std::string> chain) {
    while (chain.size() <= kMaxSchemaNesting) {
      const Combined& at = combined_.at(chain.back());
      const size_t needed = kMaxSchemaNesting + 1 - chain.size();
      auto deep = std::find_if(at.combines.begin(), at.combines.end(), [&](const std::string& c) {
        return combined_.at(c).height >= needed;
      });
      if (deep == at.combines.end()) {
        throw Fault("combines chain of " + root_schema + " lost depth");
      }
      chain.push_back(*deep);
    }
    throw Error("schema \"" + root_schema + "\": combines nest more than " +
                std::to_string(kMaxSchemaNesting) + " levels deep (" + chain.front() + " -> " +
                chain[1] + " -> ... -> " + chain.back() + ")");
  }

  DescriptionReader reader_;
  AttributeContext ctx_;
  std::string folder_;
  ReadReport* report_;
  IdentifierForms forms_;
  std::vector<std::string> chain_;                      // schemas being read, outermost first
  std::unordered_map<std::string, Combined> combined_;  // schemas read with their combines
  size_t copied_ = 0;  // members copied by combining, over every schema read
};

// The schemas a schema's attribute names directly: through objects, lists and maps, but not
// through the named schemas themselves.
std::vector<expr::CustomType*> NestedSchemas(const expr::CustomType* schema) {
  std::vector<expr::CustomType*> out;
  std::vector<const dsl::DataType*> pending;
  if (schema->Attribute() != nullptr) pending.push_back(schema->Attribute()->Type);
  auto push = [&](const expr::AttributeExpr* a) {
    if (a != nullptr) pending.push_back(a->Type);
  };
  while (!pending.empty()) {
    const dsl::DataType* t = pending.back();
    pending.pop_back();
    if (t == nullptr) continue;
    if (auto* ut = dynamic_cast<expr::CustomType*>(const_cast<dsl::DataType*>(t))) {
      if (!expr::IsEmpty(t)) out.push_back(ut);
    } else if (const auto* o = dynamic_cast<const expr::Object*>(t)) {
      for (auto it = o->end(); it != o->begin();) push((--it)->Attribute);
    } else if (const auto* a = dynamic_cast<const expr::Array*>(t)) {
      push(a->ElemType);
    } else if (const auto* m = dynamic_cast<const expr::Map*>(t)) {
      push(m->ElemType);
      push(m->KeyType);
    }
  }
  return out;
}

}  // namespace

void CheckSchemaNesting(const std::vector<expr::CustomType*>& schemas, size_t limit) {
  // Depth-first without recursion (the chains are what is being measured). A finished schema
  // keeps the length of the longest chain below it, so a chain entered from its middle first is
  // still measured whole from its start.
  std::unordered_map<const expr::CustomType*, size_t> height;
  std::unordered_set<const expr::CustomType*> on_path;
  struct Frame {
    const expr::CustomType* schema;
    std::vector<expr::CustomType*> children;
    size_t next = 0;
    size_t best = 0;  // the longest chain below, in schemas
  };
  for (const expr::CustomType* start : schemas) {
    if (height.count(start)) continue;
    std::vector<Frame> stack;
    stack.push_back({start, NestedSchemas(start)});
    on_path.insert(start);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == f.children.size()) {
        const size_t h = f.best + 1;
        height[f.schema] = h;
        on_path.erase(f.schema);
        stack.pop_back();
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, h);
        continue;
      }
      const expr::CustomType* child = f.children[f.next++];
      if (on_path.count(child)) continue;  // a recursive schema
      auto known = height.find(child);
      const size_t below = known != height.end() ? known->second : 1;
      if (stack.size() + below > limit) {
        std::string chain;
        for (const Frame& g : stack) {
          if (chain.size() > 200) {
            chain += " -> ...";
            break;
          }
          chain += (chain.empty() ? "" : " -> ") + g.schema->Name();
        }
        throw Error("schema \"" + stack.front().schema->Name() +
                    "\" nests other schemas more than " + std::to_string(limit) + " levels deep (" +
                    chain + " -> " + child->Name() + (below > 1 ? " -> ...)" : ")"));
      }
      if (known != height.end()) {
        f.best = std::max(f.best, known->second);
        continue;
      }
      on_path.insert(child);
      stack.push_back({child, NestedSchemas(child)});
    }
  }
}

void SchemaParser::Parse() { SchemaReader(root_, drume_dir_, files_, report_).Run(); }

}  // namespace vantor::dsl::parser
