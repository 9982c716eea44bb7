#pragma once
// Values the Go family writes into generated projects that do not come from the description
// folder. Each has a default and can be overridden with an environment variable; an empty
// variable counts as unset.
//
//   VANTOR_GO_SUPPORT_LIBRARY  module path of the support library generated code imports
//   VANTOR_GO_PROXY            Go module proxy of the generated Dockerfile
//   VANTOR_IMAGE_REGISTRY      image registry address and namespace of the Kubernetes declaration
//   VANTOR_K8S_NODES           comma-separated node host names of the declaration's node affinity
//   VANTOR_XSRF_KEY            XSRF key of conf/app.conf (31 letters and digits); without it every
//                              generated project gets a fresh random key
#include <functional>
#include <string>
#include <vector>

namespace vantor::go_service {

inline constexpr char kDefaultSupportLibrary[] = "github.com/orvane/drumelib";
inline constexpr char kDefaultGoProxy[] = "https://proxy.golang.org,direct";
inline constexpr char kDefaultImageRegistry[] = "registry.example.com/orvane";
inline constexpr char kDefaultK8sNodes[] = "k8s-node-01,k8s-node-02,k8s-node-03,k8s-node-04";
inline constexpr size_t kXsrfKeyLength = 31;

struct Settings {
  std::string support_library;
  std::string go_proxy;
  std::string image_registry;  // no trailing "/"
  std::vector<std::string> k8s_nodes;
  std::string xsrf_key;
  bool xsrf_key_given = false;  // set by the user, not drawn for this run
};

// Reads a variable; returns nullptr when it is unset.
using EnvLookup = std::function<const char*(const char*)>;

// The settings from the environment over the defaults. A malformed VANTOR_XSRF_KEY or a
// VANTOR_K8S_NODES without any name throws vantor::Error.
Settings LoadSettings(const EnvLookup& env);
Settings LoadSettings();  // from the process environment

// A fresh key of kXsrfKeyLength letters and digits from std::random_device.
std::string RandomXsrfKey();
// Whether `key` has the form of the keys RandomXsrfKey draws (letters and digits, 31 of them).
bool IsXsrfKey(const std::string& key);

// Whether a project name can be used as it is in file names, Kubernetes names and shell scripts:
// a DNS label (lower-case letters, digits and "-", at most 63).
bool IsProjectName(const std::string& name);
// The message refusing a name that is not a project name, or "" when it is one. `gen go-project`
// refuses with it and `vantor validate` reports it.
std::string ProjectNameProblem(const std::string& name);

// A description text written as the rest of one Dockerfile instruction (the maintainer's name
// and e-mail): Error naming `key` when it holds a line break or another control character, or
// ends in a backslash (which would join the next instruction to it).
void CheckDockerfileLine(const std::string& key, const std::string& value);

}  // namespace vantor::go_service
