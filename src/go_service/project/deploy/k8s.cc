/*
 * Writes two dev-environment Kubernetes files for the project: a YAML declaration at
 * deploy/k8s/dev/<name>.yaml and an install script beside it. Both use the project name throughout
 * and leave the namespace as a literal placeholder that the user must replace. The declaration
 * also takes the image registry and the node list from Settings.
 */
#include "go_service/project/deploy/k8s.h"

#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::deploy {
namespace {

// The Service maps port 80 to 8082, the port the container exposes. The Service, the Deployment
// and the pod template share a k8s-app label equal to the name, which is how the Service and the
// Deployment select the pods. The image is <registry>/<name>:dev, and each settings node becomes
// one value of the required hostname affinity.
constexpr char kK8sDeclarationFileContent[] = R"(apiVersion: v1
kind: Service
metadata:
  name: {{.name}}
  namespace: <replace-your-k8s-namespace>
  labels:
    k8s-app: {{.name}}
spec:
  ports:
    - name: "http"
      port: 80
      targetPort: 8082
  selector:
    k8s-app: {{.name}}
---
apiVersion: apps/v1
kind: Deployment
metadata:
  name: {{.name}}
  namespace: <replace-your-k8s-namespace>
  labels:
    k8s-app: {{.name}}
spec:
  replicas: 1
  selector:
    matchLabels:
      k8s-app: {{.name}}
  template:
    metadata:
      labels:
        k8s-app: {{.name}}
    spec:
      affinity:
        nodeAffinity:
          preferredDuringSchedulingIgnoredDuringExecution:
            - preference: {}
              weight: 100
          requiredDuringSchedulingIgnoredDuringExecution:
            nodeSelectorTerms:
              - matchExpressions:
                  - key: kubernetes.io/hostname
                    operator: In
                    values:
{{- range .nodes}}
                      - {{.}}
{{- end}}
      containers:
        - name: {{.name}}
          image: {{.imageRegistry}}/{{.name}}:dev
          imagePullPolicy: Always
          ports:
            - containerPort: 8082
          volumeMounts:
            - mountPath: /opt/logs
              name: accesslogs
          env:
            - name: LOG_LEVEL
              value: "debug"
            - name: ERROR_BASE_CODE
              value: "1"
            - name: ERROR_BASE_CODE_MULTIPLE
              value: "1000"
      volumes:
        - name: accesslogs
          emptyDir: {}
)";
VANTOR_BUILTIN_TEMPLATE(kK8sDeclarationFileContent, "go/k8s-declaration-file-content",
                        "k8s: the project's Service and Deployment (deploy/k8s/dev/NAME.yaml)");

// The namespace placeholder is quoted: unquoted, bash would read "<" and ">" as redirections.
constexpr char kK8sInstallFileContent[] = R"(#!/bin/bash
export PATH=/root/local/bin:$PATH
kubectl -n "<replace-your-k8s-namespace>" get pods | grep -q "{{.name}}"
if [ "$?" == "1" ];then
	kubectl -n "<replace-your-k8s-namespace>" create -f "/tmp/dev/{{.name}}/{{.name}}.yaml" --record
	kubectl -n "<replace-your-k8s-namespace>" get svc | grep -q "{{.name}}"
	if [ "$?" == "0" ];then
		echo "{{.name}} service install success!"
	else
		echo "{{.name}} service install fail!"
	fi
	kubectl -n "<replace-your-k8s-namespace>" get pods | grep -q "{{.name}}"
	if [ "$?" == "0" ];then
		echo "{{.name}} deployment install success!"
	else
		echo "{{.name}} deployment install fail!"
	fi
else
	kubectl -n "<replace-your-k8s-namespace>" delete -f "/tmp/dev/{{.name}}/{{.name}}.yaml"
	kubectl -n "<replace-your-k8s-namespace>" get svc | grep -q "{{.name}}"
	while [ "$?" == "0" ]
	do
		kubectl -n "<replace-your-k8s-namespace>" get svc | grep -q "{{.name}}"
	done
	kubectl -n "<replace-your-k8s-namespace>" get pods | grep -q "{{.name}}"
	while [ "$?" == "0" ]
	do
		kubectl -n "<replace-your-k8s-namespace>" get pods | grep -q "{{.name}}"
	done
	kubectl -n "<replace-your-k8s-namespace>" create -f "/tmp/dev/{{.name}}/{{.name}}.yaml" --record
	kubectl -n "<replace-your-k8s-namespace>" get svc | grep -q "{{.name}}"
	if [ "$?" == "0" ];then
		echo "{{.name}} service update success!"
	else
		echo "{{.name}} service update fail!"
	fi
	kubectl -n "<replace-your-k8s-namespace>" get pods | grep -q "{{.name}}"
	if [ "$?" == "0" ];then
		echo "{{.name}} deployment update success!"
	else
		echo "{{.name}} deployment update fail!"
	fi
fi
)";
// grep -q exits 1 when no pod line matches the name, and only then does the script create the
// objects. Any other status takes the else branch, which deletes the objects, polls until no svc
// line and no pod line matches, and then creates them again. The script reads the YAML from
// /tmp/dev/<name>/<name>.yaml, not from the path K8sDeclarationFile writes, so the file must be
// copied there first.
VANTOR_BUILTIN_TEMPLATE(
    kK8sInstallFileContent, "go/k8s-install-file-content",
    "k8s: deploy/k8s/dev/install.sh, which creates or recreates the Service and Deployment");

}  // namespace

codegen::File K8sDeclarationFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  // Copies the node strings into a codegen::List so the template's range can iterate over them. An
  // empty list leaves the values key with no items.
  codegen::List nodes(settings.k8s_nodes.begin(), settings.k8s_nodes.end());
  codegen::Map data;
  data.entries["name"] = project.Name;
  data.entries["imageRegistry"] = settings.image_registry;
  data.entries["nodes"] = std::move(nodes);
  return TextFile(
      "deploy/k8s/dev/" + project.Name + ".yaml",
      {Section("k8s-declaration-file-content", kK8sDeclarationFileContent, std::move(data))});
}

// Takes only the name; the script uses no registry or node data.
codegen::File K8sInstallFile(const dsl::expr::ProjectExpr& project) {
  return TextFile(
      "deploy/k8s/dev/install.sh",
      {Section("k8s-install-file-content", kK8sInstallFileContent, NameData(project.Name))});
}

}  // namespace vantor::go_service::project::deploy
