#pragma once
// The Kubernetes declaration of the dev environment and its install script.
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::deploy {

// deploy/k8s/dev/<name>.yaml: a Service and an apps/v1 Deployment selecting the same pod label.
codegen::File K8sDeclarationFile(const dsl::expr::ProjectExpr& project, const Settings& settings);
// deploy/k8s/dev/install.sh: creates the declaration, or replaces it when the pods exist.
codegen::File K8sInstallFile(const dsl::expr::ProjectExpr& project);

}  // namespace vantor::go_service::project::deploy
