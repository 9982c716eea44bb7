/*
 * Turns each parsed project into the full list of files for a Go service. The constructor fixes
 * the web, persistence, messaging and deployment choices once. For each project, Gen then
 * validates the name and appends the common files, followed by the files each choice enables.
 * out_dir_ and files_ serve only the ExistingXsrfKey lookup.
 */
#include "go_service/project/generator.h"

#include "base/error.h"
#include "codegen/naming.h"
#include "dsl/expr/root.h"
#include "go_service/factory_files.h"
#include "go_service/project/beego/conf.h"
#include "go_service/project/beego/persistence.h"
#include "go_service/project/beego/port.h"
#include "go_service/project/beego/transaction.h"
#include "go_service/project/common/constant.h"
#include "go_service/project/common/go_module.h"
#include "go_service/project/common/logger.h"
#include "go_service/project/common/main_file.h"
#include "go_service/project/common/message_factory.h"
#include "go_service/project/common/text_files.h"
#include "go_service/project/deploy/docker.h"
#include "go_service/project/deploy/k8s.h"
#include "go_service/project/pg/constant.h"
#include "go_service/project/pg/persistence.h"
#include "go_service/project/pg/transaction.h"
#include "go_service/project/sarama/port.h"

namespace vantor::go_service::project {

// The options are resolved to enums here, so Gen only compares enum values.
Generator::Generator(const Options& options, Settings settings, const run::GenContext& context)
    : web_(ChooseWebFramework(options.web_framework)),
      persistence_(ChoosePersistence(options.persistence_framework)),
      mom_(ChooseMom(options.mom_framework)),
      deploy_(ChooseDeployWay(options.deploy_way)),
      settings_(std::move(settings)),
      out_dir_(context.out_dir),
      files_(context.files) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    // Roots that are not a RootExpr, or that have no Project, add nothing.
    const auto* root = dynamic_cast<const dsl::expr::RootExpr*>(r);
    if (!root || !root->Project) continue;
    const dsl::expr::ProjectExpr& project = *root->Project;
    // The name becomes file names, Kubernetes names and words of shell scripts: it is checked
    // before any file is built.
    if (std::string problem = ProjectNameProblem(project.Name); !problem.empty()) {
      // The throw leaves Gen without returning, so the files already built for earlier roots are
      // lost as well.
      throw Error(problem);
    }

    // web is true only for beego and consumer only for sarama. The same start_up drives README.md
    // and main.go, including main's imports.
    const common::MainOptions start_up{persistence_, web_ == WebFramework::kBeego,
                                       mom_ == MomFramework::kSarama};
    files.push_back(common::ReadmeFile(project, start_up));
    files.push_back(common::GitIgnoreFile());
    files.push_back(common::MainFile(project, start_up));
    files.push_back(deploy::DockerFile(project, settings_));
    files.push_back(common::GoModFile(project, settings_));
    files.push_back(common::GoSumFile());
    // This is the same test that decides go.mod's replace line and the Dockerfile's third_party
    // COPY, so the carried files appear exactly when both of those refer to them.
    if (common::CarriesSupportLibrary(settings_)) {
      for (codegen::File& f : common::SupportLibraryFiles()) files.push_back(std::move(f));
    }
    files.push_back(common::ConstantFile(project));
    files.push_back(common::LoggerFile(project, settings_));
    if (web_ == WebFramework::kBeego) {
      // A key given in the settings always wins. Otherwise a key returned by ExistingXsrfKey for
      // out_dir_ replaces the settings value, and without one the settings value stays.
      std::string key = settings_.xsrf_key;
      if (!settings_.xsrf_key_given) {
        if (auto kept = beego::ExistingXsrfKey(files_, out_dir_)) key = *kept;
      }
      files.push_back(beego::ConfFile(project, key));
      files.push_back(beego::PortInitFile(project, settings_));
    }
    if (mom_ == MomFramework::kSarama) {
      files.push_back(common::MomConstantFile(project));
      files.push_back(common::MessageFactory(project, settings_));
      files.push_back(sarama::PortInitFile(project, settings_));
    }
    // Both persistence frameworks get the MySQL constants file and the repository and
    // domain-service factories. The framework-specific files follow below.
    if (persistence_ != PersistenceFramework::kNone) {
      files.push_back(common::MysqlConstantFile(project));
      RepositoryFactoryData repository;
      repository.LoadFrom(project);
      files.push_back(RepositoryFactoryFile(repository));
      DomainServiceFactoryData domain_service;
      domain_service.LoadFrom(project);
      files.push_back(DomainServiceFactoryFile(domain_service));
    }
    if (persistence_ == PersistenceFramework::kBeego) {
      files.push_back(beego::PersistenceInitFile(project, settings_));
      files.push_back(beego::TransactionFactoryFile(settings_));
    }
    if (persistence_ == PersistenceFramework::kPg) {
      files.push_back(pg::PersistenceInitFile(project, settings_));
      files.push_back(pg::TransactionFactoryFile(project, settings_));
      pg::PersistenceConstantData constants;
      constants.LoadFrom(project);
      files.push_back(pg::PersistenceConstantFile(constants));
    }
    // Only kK8s adds deployment files; the Dockerfile above is written for every deploy way.
    if (deploy_ == DeployWay::kK8s) {
      files.push_back(deploy::K8sDeclarationFile(project, settings_));
      files.push_back(deploy::K8sInstallFile(project));
    }
  }
  return files;
}

}  // namespace vantor::go_service::project
