#pragma once
// Makes a synthetic description folder of a given size for benchmarks: schemas with primitive,
// referenced, nested-schema and array attributes (some combining another), attribute
// files directly in "attributes" and in sub-folders, and services of methods whose payloads and
// results refer to the schemas. With http_api, each service gets an HTTP API file whose endpoints
// mix path wildcards, query parameters by ref, declared bodies and declared responses.
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::bench {

struct DrumeSize {
  int schemas = 2000;
  int services = 200;
  int methods_per_service = 10;
  bool http_api = false;  // one HTTP API file per service, exposing every method
  // Schemas nest within groups of this many (see kSchemaGroup); 0 means kSchemaGroup. A group as
  // large as the folder makes one chain through every schema.
  int nest_group = 0;
};

inline std::string SchemaName(int i) { return "schema" + std::to_string(i); }

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Schemas nest within groups of this many, the way a description folder's aggregates do: a
// chain through every schema would measure copying one 2,000-deep type, not reading a folder.
constexpr int kSchemaGroup = 8;

// Writes the folder afresh under dir and returns dir.
inline std::string MakeSyntheticDrume(const std::filesystem::path& dir, const DrumeSize& size) {
  std::filesystem::remove_all(dir);
  WriteFile(dir / "project.yaml",
            "version: v1\nkind: Project\nmetadata:\n  name: synthetic\n  version: 1.0\n"
            "  repository: example.com/synthetic\n");
  std::filesystem::create_directories(dir / "api" / "http");
  std::filesystem::create_directories(dir / "services");
  for (int g = 0; g < 5; ++g) {
    for (int k = 0; k < 10; ++k) {
      WriteFile(dir / "attributes" / ("group" + std::to_string(g)) /
                    ("attr" + std::to_string(g * 10 + k) + ".yaml"),
                "metadata:\n  name: attr" + std::to_string(g * 10 + k) +
                    "\n  description: shared attribute\n  type:\n    primitive: int64\n");
    }
  }
  WriteFile(dir / "attributes" / "email.yaml",
            "metadata:\n  name: email\n  required: true\n  type:\n    primitive: string\n");
  for (int i = 0; i < size.schemas; ++i) {
    std::string s =
        "version: v1\nkind: Schema\nmetadata:\n  name: " + SchemaName(i) +
        "\n  description: schema number " + std::to_string(i) + "\n  attributes:\n" +
        "    - name: id\n      required: true\n      type:\n        primitive: int64\n" +
        "    - name: title\n      description: a title\n" + "    - ref: email\n" +
        "    - ref: attr" + std::to_string(i % 50) + "\n" +
        "    - name: tags\n      type:\n        array: string\n";
    const int group = size.nest_group > 0 ? size.nest_group : kSchemaGroup;
    const int in_group = i % group;
    if (in_group > 0) {
      s += "    - name: parent\n      type:\n        schema: " + SchemaName(i - 1) + "\n" +
           "    - name: children\n      type:\n        array: " + SchemaName(i - in_group) + "\n";
    }
    if (in_group == group - 1 && i > 0) s += "  combines:\n    - name: " + SchemaName(i - 1) + "\n";
    WriteFile(dir / "schemas" / (SchemaName(i) + ".yaml"), s);
  }
  for (int v = 0; v < size.services; ++v) {
    auto folder = dir / "services" / ("service" + std::to_string(v));
    WriteFile(folder / "service.yaml",
              "metadata:\n  name: service" + std::to_string(v) + "\n  description: a service\n");
    for (int m = 0; m < size.methods_per_service; ++m) {
      std::string schema = SchemaName((v * size.methods_per_service + m) % size.schemas);
      WriteFile(
          folder / "methods" / ("method" + std::to_string(m) + ".yaml"),
          "metadata:\n  name: method" + std::to_string(m) + "\n  type: " +
              (m % 2 ? "query" : "command") + "\n  description: a method\n  payload:\n" +
              "    - name: id\n      required: true\n      type:\n        primitive: int64\n" +
              "    - ref: email\n    - ref: attr" + std::to_string(m % 50) +
              "\n    - name: body\n      type:\n        schema: " + schema +
              "\n  result:\n    - name: items\n      type:\n        array: " + schema + "\n");
    }
  }
  if (size.http_api) {
    for (int v = 0; v < size.services; ++v) {
      std::string api = "version: v1\nkind: HttpApi\nmetadata:\n  service: service" +
                        std::to_string(v) + "\n  path: /service" + std::to_string(v) +
                        "\n  endpoints:\n";
      for (int m = 0; m < size.methods_per_service; ++m) {
        // Each method its own path: two endpoints on one verb and path are refused.
        api += "  - method: method" + std::to_string(m) + "\n    route:\n      " +
               (m % 2 ? "get: /{id}/items" : "post: /{id}/m") + std::to_string(m) + "\n";
        if (m % 3 == 1) api += "    params:\n    - ref: attr" + std::to_string(m % 50) + "\n";
        if (m % 3 == 2) {
          api +=
              "    body:\n    - name: note\n      required: true\n      type:\n"
              "        primitive: string\n";
        }
        if (m % 2 == 0) api += "    responses:\n    - code: 201\n    - code: 404\n";
      }
      WriteFile(dir / "api" / "http" / ("service" + std::to_string(v) + ".yaml"), api);
    }
  }
  return dir.string();
}

}  // namespace vantor::bench
