#pragma once
// The records of an OpenAPI 2.0 document. ToJson writes each with its keys in the order the
// format lists them, leaving out what is empty; a record with extensions is written as a sorted
// map (json.h). Maps of the document come out sorted by key.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "openapi/json.h"
#include "openapi/schema.h"

namespace vantor::openapi {

struct ExternalDocs {
  std::string Description;
  std::string URL;
};

struct Contact {
  std::string Name, Email, URL;
};

struct License {
  std::string Name, URL;
};

struct Info {
  std::string Title;
  std::string Description;
  std::string TermsOfService;
  std::optional<openapi::Contact> Contact;
  std::optional<openapi::License> License;
  std::string Version;
  ExtensionMap Extensions;
};

struct Tag {
  std::string Name;
  std::string Description;
  std::optional<openapi::ExternalDocs> ExternalDocs;
  ExtensionMap Extensions;
};

// The keys parameters, items and headers share, from "type" on.
struct Items {
  std::string Type;
  std::string Format;
  std::shared_ptr<Items> ItemsOf;  // "items"
  std::string CollectionFormat;
  Json Default;  // null: none
  std::optional<double> Maximum;
  bool ExclusiveMaximum = false;
  std::optional<double> Minimum;
  bool ExclusiveMinimum = false;
  std::optional<int> MaxLength, MinLength;
  std::string Pattern;
  std::optional<int> MaxItems, MinItems;
  bool UniqueItems = false;
  Json Enum;  // null: none
  double MultipleOf = 0;
};

struct Header : Items {
  std::string Description;
};

struct Parameter : Items {
  std::string Name;
  std::string In;
  std::string Description;
  bool Required = false;
  SchemaPtr Schema;
  bool AllowEmptyValue = false;
  ExtensionMap Extensions;
};

struct Response {
  std::string Description;
  SchemaPtr Schema;
  std::map<std::string, Header> Headers;
  std::string Ref;
  ExtensionMap Extensions;
};

struct Operation {
  std::vector<std::string> Tags;
  std::string Summary;
  std::string Description;
  std::optional<openapi::ExternalDocs> ExternalDocs;
  std::string OperationID;
  std::vector<std::string> Consumes;
  std::vector<std::string> Produces;
  std::vector<Parameter> Parameters;
  std::map<std::string, Response> Responses;  // by status code text
  std::vector<std::string> Schemes;
  bool Deprecated = false;
  std::vector<std::map<std::string, std::vector<std::string>>> Security;
  ExtensionMap Extensions;
};

struct Path {
  std::string Ref;
  std::optional<Operation> Get, Put, Post, Delete, Options, Head, Patch;
  std::vector<Parameter> Parameters;
  ExtensionMap Extensions;
};

struct SecurityDefinition {
  std::string Type;
  std::string Description;
  std::string Name;
  std::string In;
  std::string Flow;
  std::string AuthorizationURL;
  std::string TokenURL;
  std::map<std::string, std::string> Scopes;
  ExtensionMap Extensions;
};

// A key of "paths" holds a path, or an extension value of an HTTP service.
using PathEntry = std::variant<Path, Json>;

struct V2 {
  std::string Swagger;
  std::optional<openapi::Info> Info;
  std::string Host;
  std::string BasePath;
  std::vector<std::string> Schemes;
  std::vector<std::string> Consumes;
  std::vector<std::string> Produces;
  std::map<std::string, PathEntry> Paths;
  std::map<std::string, SchemaPtr> Definitions;
  std::map<std::string, Parameter> Parameters;
  std::map<std::string, Response> Responses;
  std::map<std::string, SecurityDefinition> SecurityDefinitions;
  std::vector<Tag> Tags;
  std::optional<openapi::ExternalDocs> ExternalDocs;
};

Json ToJson(const V2& document);
Json ToJson(const Parameter& parameter);
Json ToJson(const Response& response);
Json ToJson(const Operation& operation);

}  // namespace vantor::openapi
