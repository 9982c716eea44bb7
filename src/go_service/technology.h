#pragma once
// The technologies a generated Go service is built on, one choice of each kind per run: every
// name the options may give lives here, and the generators branch on the choice, never on text.
#include <string>
#include <vector>

namespace vantor::go_service {

enum class WebFramework { kNone, kBeego };
enum class PersistenceFramework { kNone, kPg, kBeego };
enum class MomFramework { kNone, kSarama };
enum class DeployWay { kNone, kK8s };

// The names of each kind, in the order help lists them ("" chooses none and is not listed).
const std::vector<std::string>& WebFrameworks();
const std::vector<std::string>& PersistenceFrameworks();
const std::vector<std::string>& MomFrameworks();
const std::vector<std::string>& DeployWays();

// The choice a name makes; a name not listed above (the empty one included) chooses none.
WebFramework ChooseWebFramework(const std::string& name);
PersistenceFramework ChoosePersistence(const std::string& name);
MomFramework ChooseMom(const std::string& name);
DeployWay ChooseDeployWay(const std::string& name);

// A persistence framework's name as the generated files use it ("pg", "beego"); "" for none.
const std::string& PersistenceName(PersistenceFramework framework);

}  // namespace vantor::go_service
