/*
 * Assembles beego's entry in the domain framework table. It holds the model-field builder, the
 * model and repository file makers, and a maker for the support library's beego transaction import
 * under the name beegoTransaction. It also records that the repository constructor returns no
 * error, and ends with a null entry.
 */
#include "korvo/domain/beego/persistence.h"

#include "korvo/domain/beego/model.h"
#include "korvo/domain/beego/repository.h"

namespace vantor::korvo::domain::beego {
namespace {

codegen::golang::ImportSpec TransactionImport(const Settings& settings) {
  return codegen::golang::NewImport("beegoTransaction",
                                    settings.support_library + "/transaction/beego");
}

}  // namespace

const domain::Framework& Framework() {
  // Built once on the first call and shared by every later caller.
  static const domain::Framework framework{&ModelFields,
                                           &ModelFile,
                                           &RepositoryFileOf<RepositoryData, &RepositoryFile>,
                                           &TransactionImport,
                                           /*repository_new_returns_error=*/false,
                                           nullptr};
  return framework;
}

}  // namespace vantor::korvo::domain::beego
