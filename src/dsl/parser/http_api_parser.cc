#include "dsl/parser/http_api_parser.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "dsl/expr/http_path.h"
#include "dsl/expr/http_response.h"
#include "dsl/expr/schema.h"
#include "dsl/parser/attribute_entry.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/member_names.h"
#include "dsl/parser/nearest_word.h"

namespace vantor::dsl::parser {
namespace {

// The keys of a route map: the HTTP verbs, written in lower case.
const std::vector<std::string_view> kRouteKeys = {"get",     "head",  "post",    "put",  "delete",
                                                  "options", "trace", "connect", "patch"};

// Every key of a route map is a verb: a misspelt one would leave the endpoint without a route,
// which one generator drops silently and another turns into code that does not compile.
void RequireVerbs(const DocNode& route) {
  if (!route.IsMap()) return;
  for (const auto& [written, value] : route.Entries()) {
    const bool verb =
        std::any_of(kRouteKeys.begin(), kRouteKeys.end(),
                    [&, &w = written](std::string_view k) { return route.KeyIs(w, k); });
    if (verb) continue;
    std::string verbs;
    for (std::string_view k : kRouteKeys) verbs += (verbs.empty() ? "" : ", ") + std::string(k);
    throw value.Failure("is not an HTTP verb; the verbs are " + verbs +
                        DidYouMean(written, kRouteKeys));
  }
}

// A route path with its wildcards' names left out: "/books/{id}" and "/books/{bookId}" match the
// same requests.
std::string RouteShape(const std::string& path) {
  std::string shape;
  bool in_wildcard = false;
  for (char c : path) {
    if (c == '{') in_wildcard = true;
    if (!in_wildcard) shape += c;
    if (c == '}') {
      in_wildcard = false;
      shape += "{}";
    }
  }
  return shape;
}

std::string ToLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Whether the map has the key, also when its value is empty: "endpoints:" with nothing under it
// is an empty list, not a missing one.
bool HasKey(const DocNode& map, const std::string& key) {
  for (const auto& [written, value] : map.Entries()) {
    if (map.KeyIs(written, key)) return true;
  }
  return false;
}

// A status code. Text and booleans are refused even when ScalarText could spell them as digits.
int StatusCode(const DocNode& code) {
  if (!code.Present()) return 200;
  bool is_text = true;
  try {
    code.Text();
  } catch (const Error&) {
    is_text = false;
  }
  bool is_bool = true;
  try {
    code.Bool();
  } catch (const Error&) {
    is_bool = false;
  }
  std::string digits = is_text || is_bool ? "" : *code.ScalarText();
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    throw code.Failure("must be an integer status code");
  }
  // Anything else makes a response key the OpenAPI document may not have.
  if (value < 100 || value > 599) {
    throw code.Failure("must be a status code from 100 to 599, not " + digits);
  }
  return value;
}

class HttpApiReader {
 public:
  HttpApiReader(expr::RootExpr* root, const std::string& drume_dir, const FileReader& files,
                ReadReport* report)
      : reader_(files, report),
        ctx_{root, &reader_, drume_dir + "/attributes"},
        folder_(drume_dir + "/api/http"),
        report_(report) {}

  void Run() {
    const std::vector<FolderEntry>& entries = reader_.List(folder_);
    reader_.ReadAhead(FilePaths(folder_, entries));
    for (const FolderEntry& e : entries) {
      if (e.is_folder) continue;
      std::string base = BaseName(e.name);
      Attempt(report_, Position{folder_ + "/" + e.name}, [&] {
        const DescriptionFile& file = reader_.Read(folder_, base);
        CheckDocument(report_, file, "HttpApi");
        ReadFile(base, file.Metadata());
      });
    }
  }

 private:
  Arena& arena() { return ctx_.root->arena(); }

  void ReadFile(const std::string& base, const DocNode& meta) {
    WarnUnknownKeys(report_, meta, {"service", "path", "endpoints"});
    DocNode service_node = meta.Get("service");
    std::string service_name = service_node.ScalarText().value_or("");
    expr::ServiceExpr* service = ctx_.root->Service(service_name);
    if (service == nullptr) {
      std::vector<std::string> names;
      for (const expr::ServiceExpr* s : ctx_.root->Services) names.push_back(s->Name);
      throw Error("解析httpApi错误，无效的service:" + service_name + Hint(service_name, names),
                  service_node.Where());
    }
    expr::HTTPExpr* http = ctx_.root->API->HTTP;
    expr::HTTPServiceExpr* http_service = http->ServiceFor(service, base);
    if (report_ != nullptr) report_->places.emplace(http_service, service_node.Where());

    DocNode path_node = meta.Get("path");
    std::optional<std::string> path = path_node.Text();
    if (!path) throw path_node.Failure("must be text, not empty");
    if (path->rfind("//", 0) != 0) {
      std::vector<std::string> mine = expr::ExtractHTTPWildcards(*path);
      for (const std::string& name : expr::ExtractHTTPWildcards(http->Path)) {
        if (std::find(mine.begin(), mine.end(), name) != mine.end()) {
          throw Error("duplicate wildcard \"" + name + "\" in service base paths",
                      path_node.Where());
        }
      }
    }
    http_service->Paths.push_back(*path);

    DocNode endpoints = meta.Get("endpoints");
    if (!HasKey(meta, "endpoints")) throw endpoints.Failure("must be a list, not empty");
    for (const DocNode& entry : endpoints.List()) {
      Attempt(report_, entry, [&] { ReadEndpoint(http_service, entry); });
    }
  }

  void ReadEndpoint(expr::HTTPServiceExpr* http_service, const DocNode& entry) {
    if (entry.Present()) entry.RequireMap();
    WarnUnknownKeys(report_, entry, {"method", "params", "body", "route", "responses"});
    DocNode method_node = entry.Get("method");
    std::optional<std::string> name = method_node.Text();
    if (!name) throw Error("每个endpoint必须有一个method属性", entry.Where());
    expr::MethodExpr* method = http_service->Service->Method(*name);
    if (method == nullptr) {
      std::vector<std::string> names;
      for (const expr::MethodExpr* m : http_service->Service->Methods) names.push_back(m->Name);
      throw Error("解析httpApi错误，无效的method:" + *name + Hint(*name, names),
                  method_node.Where());
    }
    expr::HTTPEndpointExpr* endpoint = http_service->EndpointFor(*name, method);
    if (report_ != nullptr) report_->places.emplace(endpoint, method_node.Where());

    if (HasKey(entry, "params")) {
      expr::MappedAttributeExpr* params = Params(arena(), endpoint);
      MemberNames names(forms_);
      for (const DocNode& p : entry.Get("params").List()) {
        Attempt(report_, p, [&] {
          auto [param_name, attribute] = ReadAttributeEntry(ctx_, p);
          names.Add(param_name, p);
          params->Members()->Set(param_name, attribute);
          // Re-mapping splits names at ":"; the members before this one were split already, so
          // without a ":" in this name it would rebuild the same object (once per parameter).
          if (param_name.find(':') != std::string::npos) params->Remap();
        });
      }
      // Parameters without a declared body: the request sends no body.
      endpoint->Body = arena().New<expr::AttributeExpr>(expr::Empty());
    }

    if (HasKey(entry, "body")) {
      auto* object = arena().New<expr::Object>();
      MemberNames names(forms_);
      for (const DocNode& b : entry.Get("body").List()) {
        Attempt(report_, b, [&] {
          WarnUnknownKeys(report_, b, {"name", "required", "type"});
          DocNode name_node = b.Get("name");
          std::optional<std::string> body_name = name_node.Text();
          if (!body_name) throw Error("endpoint的body每个attribute必须有一个name属性", b.Where());
          name_node.RequireName(*body_name);
          names.Add(*body_name, b);
          FinalEntry final_entry{*body_name, std::nullopt, b.Get("required").Bool(), std::nullopt};
          if (DocNode type = b.Get("type"); type.Present()) {
            type.RequireMap();
            final_entry.type = type;
          }
          auto* attribute = arena().New<expr::AttributeExpr>(
              ExtractDataTypeFromAttributeMetadata(ctx_, final_entry));
          LoadValidation(attribute, final_entry);
          object->Set(*body_name, attribute);
        });
      }
      endpoint->Body = arena().New<expr::AttributeExpr>(object);
    }

    if (!HasKey(entry, "route")) throw Error("每个endpoint必须有一个route属性", entry.Where());
    DocNode route_node = entry.Get("route");
    RequireVerbs(route_node);
    expr::RouteExpr* route = ExtractRouteExprFromRouteMetadata(arena(), route_node);
    route->Endpoint = endpoint;
    RequireNewRoute(route, VerbNode(route, route_node));
    endpoint->Routes.push_back(route);
    if (report_ != nullptr) CheckWildcards(route, route_node);

    if (HasKey(entry, "responses")) {
      for (const DocNode& r : entry.Get("responses").List()) {
        Attempt(report_, r, [&] {
          WarnUnknownKeys(report_, r, {"code", "description"});
          auto* response = arena().New<expr::HTTPResponseExpr>(&arena());
          response->StatusCode = StatusCode(r.Get("code"));
          response->Description = r.Get("description").Text().value_or("");
          response->Parent = endpoint;
          endpoint->Responses.push_back(response);
        });
      }
    }
  }

  // A wildcard of the route's full path that is neither a payload attribute of the method nor
  // one of the endpoint's params reaches the service as a string nobody reads: almost certainly a
  // misspelt name.
  void CheckWildcards(const expr::RouteExpr* route, const DocNode& route_node) {
    const expr::HTTPEndpointExpr* endpoint = route->Endpoint;
    std::set<std::string> known;
    if (endpoint->Method != nullptr && endpoint->Method->Payload != nullptr) {
      if (const expr::Object* payload = expr::AsObject(endpoint->Method->Payload->Type)) {
        for (const auto& m : *payload) known.insert(m.Name);
      }
    }
    if (endpoint->Params != nullptr) {
      for (const auto& m : *endpoint->Params->Members()) {
        known.insert(m.Name.substr(0, m.Name.find(':')));
      }
    }
    const DocNode at = VerbNode(route, route_node);
    for (const std::string& name : route->Params()) {
      if (known.count(name)) continue;
      report_->Add(Severity::kError, at.Where(),
                   at.Problem("has the wildcard \"" + name +
                              "\", which is neither a payload attribute of the method \"" +
                              endpoint->Name() + "\" nor one of the endpoint's params"));
    }
  }

  // When validating, the "did you mean" of a name nothing was found for; a generation run's
  // message stays as it is.
  std::string Hint(const std::string& word, const std::vector<std::string>& names) const {
    return report_ == nullptr ? "" : DidYouMean(word, {names.begin(), names.end()});
  }

  // The entry of the route's verb, or the route map when it has none. Returned as a copy, never
  // assigned: assigning a YAML node writes through to the node it refers to.
  static DocNode VerbNode(const expr::RouteExpr* route, const DocNode& route_node) {
    if (!route_node.IsMap() || route->Method.empty()) return route_node;
    for (const auto& [verb, path] : route_node.Entries()) {
      if (route_node.KeyIs(verb, ToLower(route->Method))) return path;
    }
    return route_node;
  }

  // Two endpoints answering one verb on one path: a router keeps one of them, and the OpenAPI
  // document has room for one operation there. Refused naming both places.
  void RequireNewRoute(const expr::RouteExpr* route, const DocNode& at) {
    if (route->Method.empty()) return;
    for (const std::string& path : route->FullPaths()) {
      const std::string key = route->Method + " " + RouteShape(path);
      auto [it, added] = routes_.try_emplace(key, SeenRoute{at.Where(), route->Endpoint->Name()});
      if (added) continue;
      const Position& first = it->second.where;
      throw at.Failure("repeats the route " + route->Method + " " + path + " of the endpoint \"" +
                       it->second.endpoint + "\" (" + first.file + ":" +
                       std::to_string(first.line) + ":" + std::to_string(first.column) + ")");
    }
  }

  struct SeenRoute {
    Position where;
    std::string endpoint;
  };

  DescriptionReader reader_;
  AttributeContext ctx_;
  std::string folder_;
  ReadReport* report_;
  IdentifierForms forms_;
  std::map<std::string, SeenRoute> routes_;  // by verb and path shape
};

}  // namespace

void HttpApiParser::Parse() { HttpApiReader(root_, drume_dir_, files_, report_).Run(); }

expr::RouteExpr* ExtractRouteExprFromRouteMetadata(Arena& arena, const DocNode& route) {
  static const char* const kMethods[][2] = {
      {"get", "GET"},     {"head", "HEAD"},       {"post", "POST"},
      {"put", "PUT"},     {"delete", "DELETE"},   {"options", "OPTIONS"},
      {"trace", "TRACE"}, {"connect", "CONNECT"}, {"patch", "PATCH"},
  };
  auto* r = arena.New<expr::RouteExpr>();
  if (!route.Present()) return r;
  for (const auto& [key, method] : kMethods) {
    if (!HasKey(route, key)) continue;
    r->Method = method;
    r->Path = route.Get(key).Text().value_or("");
  }
  return r;
}

expr::MappedAttributeExpr* Params(Arena& arena, dsl::Expression* expression) {
  expr::MappedAttributeExpr** slot = nullptr;
  if (auto endpoint = dynamic_cast<expr::HTTPEndpointExpr*>(expression)) {
    slot = &endpoint->Params;
  } else if (auto service = dynamic_cast<expr::HTTPServiceExpr*>(expression)) {
    slot = &service->Params;
  } else if (auto root = dynamic_cast<expr::RootExpr*>(expression)) {
    slot = &root->API->HTTP->Params;
  } else if (auto mapped = dynamic_cast<expr::MappedAttributeExpr*>(expression)) {
    return mapped;
  } else {
    return nullptr;
  }
  if (*slot == nullptr) *slot = expr::NewEmptyMappedAttributeExpr(arena);
  return *slot;
}

}  // namespace vantor::dsl::parser
