#include "go_service/project/deploy/docker.h"

#include "codegen/template_registry.h"
#include "go_service/files.h"
#include "go_service/project/common/go_module.h"
#include "go_service/settings.h"

namespace vantor::go_service::project::deploy {
namespace {

constexpr char kDockerFileContent[] = R"(FROM golang:latest
{{if .maintainer}}MAINTAINER {{.maintainer}}
{{end}}ENV APP_DIR $GOPATH/src/{{.name}}
RUN mkdir -p $APP_DIR
WORKDIR $APP_DIR/
COPY ./pkg pkg
COPY ./conf conf
{{if .thirdParty}}COPY ./third_party third_party
{{end}}COPY ./go.mod go.mod
COPY ./go.sum go.sum
COPY ./main.go main.go
RUN ["ln","-sf","/usr/share/zoneinfo/Asia/Shanghai","/etc/localtime"]
ENV GO111MODULE on
ENV GOPROXY {{.goProxy}}
RUN ["go","mod","tidy"]
RUN ["ls"]
RUN ["go","build"]
ENTRYPOINT ["./{{.name}}"]
)";
VANTOR_BUILTIN_TEMPLATE(kDockerFileContent, "go/docker-file-content",
                        "Dockerfile: builds the service in the golang image and runs its binary");

// "name <e-mail>", either part left out when the contact lacks it; empty without a contact.
std::string Maintainer(const dsl::expr::ContactExpr* contact) {
  if (!contact) return "";
  CheckMaintainer(*contact);
  std::string text = contact->Name;
  if (!contact->Email.empty()) {
    if (!text.empty()) text += ' ';
    text += "<" + contact->Email + ">";
  }
  return text;
}

}  // namespace

// Both stand in one Dockerfile instruction, which a line break would end.
void CheckMaintainer(const dsl::expr::ContactExpr& contact) {
  CheckDockerfileLine("metadata.contact.name", contact.Name);
  CheckDockerfileLine("metadata.contact.email", contact.Email);
}

codegen::File DockerFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  codegen::Map data;
  data.entries["name"] = project.Name;
  data.entries["maintainer"] = Maintainer(project.Contact);
  data.entries["goProxy"] = settings.go_proxy;
  // The carried support library is part of the build's source.
  data.entries["thirdParty"] = common::CarriesSupportLibrary(settings);
  return TextFile("Dockerfile",
                  {Section("docker-file-content", kDockerFileContent, std::move(data))});
}

}  // namespace vantor::go_service::project::deploy
