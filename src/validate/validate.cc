#include "validate/validate.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "dsl/expr/schema.h"
#include "dsl/expr/types.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/register.h"
#include "go_service/model_checks.h"
#include "go_service/settings.h"
#include "openapi/builder.h"
#include "run/model_check.h"
#include "scala_service/model_checks.h"

namespace vantor::validate {
namespace {

using dsl::parser::Diagnostic;
using dsl::parser::ReadReport;
using dsl::parser::Severity;

// The attribute files "ref" can find: those directly in the folder and in its direct
// sub-folders. Each one no "ref" names is reported, and so is a folder deeper down that holds
// anything, since "ref" never looks into it; returns how many files there are.
size_t CheckAttributeFiles(const dsl::FileReader& files, const std::string& folder,
                           ReadReport& report) {
  if (!files.IsFolder(folder)) return 0;
  dsl::parser::DescriptionReader reader(files, &report);
  size_t count = 0;
  auto visit = [&](const std::string& in, const dsl::parser::FolderEntry& e) {
    ++count;
    if (report.refs_used.count(dsl::parser::BaseName(e.name))) return;
    const std::string path = in + "/" + e.name;
    report.Add(Severity::kWarning, Position{path},
               "attribute file \"" + path + "\" is named by no \"ref\"");
  };
  dsl::parser::Attempt(&report, Position{folder}, [&] {
    for (const dsl::parser::FolderEntry& e : reader.List(folder)) {
      if (!e.is_folder) {
        visit(folder, e);
        continue;
      }
      const std::string sub = folder + "/" + e.name;
      dsl::parser::Attempt(&report, Position{sub}, [&] {
        for (const dsl::parser::FolderEntry& f : reader.List(sub)) {
          if (!f.is_folder) {
            visit(sub, f);
            continue;
          }
          const std::string deeper = sub + "/" + f.name;
          std::vector<dsl::parser::FolderEntry> inside;
          try {
            inside = dsl::parser::ListFolder(files, deeper);
          } catch (const Error&) {
          }
          if (inside.empty()) continue;
          report.Add(Severity::kWarning, Position{deeper},
                     "folder \"" + deeper +
                         "\" is never read: \"ref\" finds attribute files in \"" + folder +
                         "\" and the folders directly inside it, not deeper");
        }
      });
    }
  });
  return count;
}

// The schemas some method, HTTP endpoint or used schema names (nested at any depth, or
// combined), reported when a schema is not among them.
void CheckUnusedSchemas(const dsl::expr::RootExpr& root, ReadReport& report) {
  namespace expr = dsl::expr;
  std::unordered_set<const dsl::DataType*> seen;
  std::set<std::string> used;
  std::vector<const dsl::DataType*> pending;
  auto push = [&](const expr::AttributeExpr* a) {
    if (a != nullptr && a->Type != nullptr) pending.push_back(a->Type);
  };
  for (const expr::ServiceExpr* s : root.Services) {
    for (const expr::MethodExpr* m : s->Methods) {
      push(m->Payload);
      push(m->Result);
    }
  }
  if (root.API != nullptr && root.API->HTTP != nullptr) {
    for (const expr::HTTPServiceExpr* s : root.API->HTTP->Services) {
      for (const expr::HTTPEndpointExpr* e : s->HTTPEndpoints) {
        push(e->Body);
        if (e->Params != nullptr) push(e->Params->Inner());
      }
    }
  }
  while (!pending.empty()) {
    const dsl::DataType* t = pending.back();
    pending.pop_back();
    if (!seen.insert(t).second) continue;
    if (const auto* schema = dynamic_cast<const expr::CustomType*>(t)) {
      if (expr::IsEmpty(t)) continue;
      if (used.insert(schema->Name()).second) {
        auto combined = report.combines.find(schema->Name());
        if (combined != report.combines.end()) {
          for (const std::string& name : combined->second) {
            if (const dsl::DataType* c = root.Schema(name)) pending.push_back(c);
          }
        }
      }
      push(schema->Attribute());
    } else if (const auto* o = dynamic_cast<const expr::Object*>(t)) {
      for (const auto& m : *o) push(m.Attribute);
    } else if (const auto* a = dynamic_cast<const expr::Array*>(t)) {
      push(a->ElemType);
    } else if (const auto* m = dynamic_cast<const expr::Map*>(t)) {
      push(m->KeyType);
      push(m->ElemType);
    }
  }
  for (const expr::CustomType* schema : root.Schemas) {
    if (used.count(schema->Name())) continue;
    auto file = report.schema_files.find(schema->Name());
    if (file == report.schema_files.end()) continue;
    report.Add(
        Severity::kWarning, file->second,
        "schema \"" + schema->Name() + "\" is used by no method, HTTP endpoint or other schema");
  }
}

// The schemas of the folder, each after the schemas it nests or lists, so that a refusal in a
// nested schema is found by that schema's own check before one of a schema using it repeats it.
std::unordered_map<const dsl::Expression*, size_t> InnermostFirst(const dsl::expr::RootExpr& root) {
  namespace expr = dsl::expr;
  std::unordered_map<const dsl::Expression*, size_t> rank;
  const std::unordered_set<const dsl::DataType*> folder(root.Schemas.begin(), root.Schemas.end());
  std::unordered_set<const dsl::DataType*> seen;
  std::function<void(const dsl::DataType*)> visit = [&](const dsl::DataType* t) {
    if (t == nullptr || !seen.insert(t).second) return;
    auto attribute = [&](const expr::AttributeExpr* a) {
      if (a != nullptr) visit(a->Type);
    };
    if (const auto* schema = dynamic_cast<const expr::CustomType*>(t)) {
      attribute(schema->Attribute());
      if (folder.count(t)) rank.emplace(schema, rank.size());
    } else if (const auto* o = dynamic_cast<const expr::Object*>(t)) {
      for (const auto& m : *o) attribute(m.Attribute);
    } else if (const auto* a = dynamic_cast<const expr::Array*>(t)) {
      attribute(a->ElemType);
    } else if (const auto* m = dynamic_cast<const expr::Map*>(t)) {
      attribute(m->KeyType);
      attribute(m->ElemType);
    }
  };
  for (const expr::CustomType* schema : root.Schemas) visit(schema);
  return rank;
}

// What the generators would refuse of the model, each at the place of the element it concerns:
// the checks of every family (run/model_check.h), a schema's before the others and the schemas
// it nests before it. A message is said once, where it is first found, and not in a file the
// reader already reported an error in: what it refuses there may be what the reader said.
void CheckWhatGeneratorsRefuse(const dsl::expr::RootExpr& root,
                               const std::set<std::string>& files_with_errors, ReadReport& report) {
  run::ModelChecks checks = go_service::ModelChecks(root);
  for (run::ModelChecks more : {scala_service::ModelChecks(root), openapi::EndpointChecks(root)}) {
    for (run::ModelCheck& c : more) checks.push_back(std::move(c));
  }
  const auto rank = InnermostFirst(root);
  auto rank_of = [&rank](const run::ModelCheck& c) {
    auto it = rank.find(c.subject);
    return it == rank.end() ? rank.size() : it->second;
  };
  std::stable_sort(
      checks.begin(), checks.end(),
      [&](const run::ModelCheck& a, const run::ModelCheck& b) { return rank_of(a) < rank_of(b); });
  std::set<std::string> said;
  for (const run::ModelCheck& c : checks) {
    try {
      c.check();
    } catch (const Error& e) {
      const std::optional<Position> where = report.PlaceOf(c.subject);
      if (!where || files_with_errors.count(where->file) || !said.insert(e.what()).second) continue;
      report.Add(Severity::kError, *where, e.what());
    }
  }
}

Counts Count(const dsl::expr::RootExpr& root) {
  Counts c;
  c.schemas = root.Schemas.size();
  c.services = root.Services.size();
  for (const auto* s : root.Services) c.methods += s->Methods.size();
  if (root.API != nullptr && root.API->HTTP != nullptr) {
    c.http_services = root.API->HTTP->Services.size();
    for (const auto* s : root.API->HTTP->Services) c.endpoints += s->HTTPEndpoints.size();
  }
  return c;
}

bool IsError(const Diagnostic& d, bool strict) { return strict || d.severity == Severity::kError; }

// A message on one line: the reader's texts keep their words, but a trailing line break (some
// end in " \n") or one inside would break the one-problem-a-line form.
std::string OneLine(const std::string& message) {
  std::string out = message;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\r')) {
    out.pop_back();
  }
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Outcome Validate(const std::string& drume_dir, const dsl::FileReader& files) {
  ReadReport report;
  report.parse_ahead = true;
  Outcome outcome;
  // Every parser would say the same in its own words.
  if (!files.IsFolder(drume_dir)) {
    report.Add(Severity::kError, Position{drume_dir},
               "description folder \"" + drume_dir + "\" does not exist");
    outcome.diagnostics = report.Sorted();
    return outcome;
  }
  dsl::expr::RootExpr root;
  dsl::DslContext ctx;
  ctx.RegisterRoot(&root);
  dsl::parser::RegisterParsers(ctx, &root, drume_dir, files, &report);
  for (const auto& parser : ctx.Parsers()) {
    dsl::parser::Attempt(&report, Position{drume_dir}, [&] { parser->Parse(); });
  }
  std::set<std::string> read_errors;  // the files the reader found errors in
  for (const Diagnostic& d : report.Sorted()) {
    if (d.severity == Severity::kError) read_errors.insert(d.where.file);
  }
  // What the generators check of the model itself, said at its place in the files.
  if (root.Project != nullptr && report.project_name) {
    if (std::string problem = go_service::ProjectNameProblem(root.Project->Name);
        !problem.empty()) {
      report.Add(Severity::kError, *report.project_name, problem);
    }
  }
  outcome.counts = Count(root);
  outcome.counts.attribute_files = CheckAttributeFiles(files, drume_dir + "/attributes", report);
  CheckUnusedSchemas(root, report);
  // The generators see the model after the prepare and finalize passes (parameters, bodies and
  // responses derived), which a folder read in part cannot be given.
  if (!report.Skipped()) {
    dsl::parser::Attempt(&report, Position{drume_dir}, [&] {
      ctx.RunPasses();
      CheckWhatGeneratorsRefuse(root, read_errors, report);
    });
  }
  outcome.diagnostics = report.Sorted();
  return outcome;
}

std::string FormatText(const Outcome& outcome, const std::string& drume_dir, bool strict) {
  std::string out;
  for (const Diagnostic& d : outcome.diagnostics) {
    out += d.where.file + ":" + std::to_string(d.where.line) + ":" +
           std::to_string(d.where.column) + ": " + (IsError(d, strict) ? "" : "warning: ") +
           OneLine(d.message) + "\n";
  }
  if (outcome.diagnostics.empty()) {
    const Counts& c = outcome.counts;
    out += drume_dir + ": no problems found (" + Counted(c.schemas, "schema", "schemas") + ", " +
           Counted(c.attribute_files, "attribute file", "attribute files") + ", " +
           Counted(c.services, "service", "services") + ", " +
           Counted(c.methods, "method", "methods") + ", " +
           Counted(c.http_services, "HTTP service", "HTTP services") + ", " +
           Counted(c.endpoints, "endpoint", "endpoints") + ")\n";
  }
  return out;
}

std::string FormatJson(const Outcome& outcome, bool strict) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Diagnostic& d : outcome.diagnostics) {
    list.push_back({{"file", d.where.file},
                    {"line", d.where.line},
                    {"column", d.where.column},
                    {"severity", IsError(d, strict) ? "error" : "warning"},
                    {"message", OneLine(d.message)}});
  }
  // Messages are UTF-8 (the reader refuses files that are not); replace anything else rather
  // than fail while printing.
  return list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int ExitStatus(const Outcome& outcome, bool strict) {
  for (const Diagnostic& d : outcome.diagnostics) {
    if (IsError(d, strict)) return 1;
  }
  return 0;
}

}  // namespace vantor::validate
