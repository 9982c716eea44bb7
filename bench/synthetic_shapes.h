#pragma once
// Synthetic description folders of one extreme shape each, for measuring how reading and the model
// passes grow: every shape is made at a size n, and doubling n should no more than double the time
// and memory of a run. The shapes:
//   chain       n schemas nesting one another in a single chain (each also lists the first in an
//               array), n/10 services of 10 methods whose payloads and results name the schemas,
//               every method exposed over HTTP (the synthetic folder with one nesting group)
//   combines    n schemas, each combining the next; all declare the same few attribute names, so
//               the model stays as large as the folder (distinct names per schema would make every
//               schema hold the whole chain below it: a model of n*n/2 members)
//   fan         n schemas, each combining the next two: a schema is reached along exponentially
//               many paths
//   wildcards   one endpoint whose route has n path wildcards
//   query       one endpoint with n query parameters
//   wide        one schema with n attributes
//   refs        n schemas, each with an attribute taken by "ref" from its own attribute file; the
//               files are spread over 10 sub-folders of "attributes"
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "synthetic_drume.h"

namespace vantor::bench {

namespace shapes_detail {

inline void Skeleton(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  WriteFile(dir / "project.yaml",
            "version: v1\nkind: Project\nmetadata:\n  name: shape\n  version: 1.0\n"
            "  repository: example.com/shape\n");
  for (const char* sub : {"schemas", "services", "api/http", "attributes"}) {
    std::filesystem::create_directories(dir / sub);
  }
}

inline const char* kCommonAttributes =
    "  attributes:\n"
    "    - name: id\n      required: true\n      type:\n        primitive: int64\n"
    "    - name: title\n      description: a title\n"
    "    - name: tags\n      type:\n        array: string\n";

// Schemas where schema i combines the schemas i+1 .. i+fan that exist.
inline void CombiningSchemas(const std::filesystem::path& dir, int n, int fan) {
  for (int i = 0; i < n; ++i) {
    std::string s = "metadata:\n  name: " + SchemaName(i) + "\n" + kCommonAttributes;
    std::string combines;
    for (int k = 1; k <= fan && i + k < n; ++k)
      combines += "    - name: " + SchemaName(i + k) + "\n";
    if (!combines.empty()) s += "  combines:\n" + combines;
    WriteFile(dir / "schemas" / (SchemaName(i) + ".yaml"), s);
  }
}

// One service "svc" with one method "m" whose payload has the given attribute entries, exposed by
// one HTTP API file with the given endpoint text.
inline void OneEndpoint(const std::filesystem::path& dir, const std::string& payload,
                        const std::string& endpoint) {
  WriteFile(dir / "services" / "svc" / "service.yaml", "metadata:\n  name: svc\n");
  WriteFile(dir / "services" / "svc" / "methods" / "m.yaml",
            "metadata:\n  name: m\n  type: query\n  description: a method\n  payload:\n" + payload);
  WriteFile(dir / "api" / "http" / "svc.yaml",
            "metadata:\n  service: svc\n  path: /svc\n  endpoints:\n  - method: m\n" + endpoint);
}

}  // namespace shapes_detail

// Writes the folder of `shape` at size n afresh under dir and returns dir. Unknown shapes make an
// empty string.
inline std::string MakeShape(const std::filesystem::path& dir, const std::string& shape, int n) {
  using namespace shapes_detail;
  if (shape == "chain") {
    return MakeSyntheticDrume(dir, DrumeSize{n, n / 10, 10, true, n});
  }
  Skeleton(dir);
  if (shape == "combines") {
    CombiningSchemas(dir, n, 1);
  } else if (shape == "fan") {
    CombiningSchemas(dir, n, 2);
  } else if (shape == "wildcards") {
    std::string route = "    route:\n      get: /items";
    for (int i = 0; i < n; ++i) route += "/{p" + std::to_string(i) + "}";
    OneEndpoint(dir, "    - name: p0\n      type:\n        primitive: int64\n", route + "\n");
  } else if (shape == "query") {
    std::string params = "    params:\n";
    for (int i = 0; i < n; ++i) {
      params += "    - name: q" + std::to_string(i) +
                "\n      required: " + (i % 2 ? "true" : "false") +
                "\n      type:\n        primitive: int32\n";
    }
    OneEndpoint(dir, "    - name: q0\n      type:\n        primitive: int64\n",
                "    route:\n      get: /items\n" + params);
  } else if (shape == "wide") {
    std::string s = "metadata:\n  name: wide\n  attributes:\n";
    for (int i = 0; i < n; ++i) {
      s += "    - name: a" + std::to_string(i) + "\n      required: true\n      type:\n" +
           "        primitive: string\n";
    }
    WriteFile(dir / "schemas" / "wide.yaml", s);
  } else if (shape == "refs") {
    for (int i = 0; i < n; ++i) {
      const std::string attr = "attr" + std::to_string(i);
      WriteFile(dir / "attributes" / ("group" + std::to_string(i % 10)) / (attr + ".yaml"),
                "metadata:\n  name: " + attr + "\n  type:\n    primitive: int64\n");
      WriteFile(dir / "schemas" / (SchemaName(i) + ".yaml"),
                "metadata:\n  name: " + SchemaName(i) + "\n  attributes:\n    - ref: " + attr +
                    "\n    - name: title\n");
    }
  } else {
    return "";
  }
  return dir.string();
}

}  // namespace vantor::bench
