#pragma once
// Module paths of the open-source packages generated Go code imports. One major version of each
// is chosen and used everywhere, because the calls the generators write fit that version's API:
// beego v1 (orm, validation), go-pg v9, sarama v1 and the MySQL driver.
namespace vantor::korvo {

inline constexpr char kBeegoModule[] = "github.com/astaxie/beego";
inline constexpr char kBeegoOrmPackage[] = "github.com/astaxie/beego/orm";
inline constexpr char kBeegoValidationPackage[] = "github.com/astaxie/beego/validation";
inline constexpr char kGoPgModule[] = "github.com/go-pg/pg/v9";
inline constexpr char kGoPgOrmPackage[] = "github.com/go-pg/pg/v9/orm";
inline constexpr char kSaramaModule[] = "github.com/IBM/sarama";
inline constexpr char kMysqlDriverModule[] = "github.com/go-sql-driver/mysql";
// The integration tests: httpexpect v2, ginkgo v1 and gomega.
inline constexpr char kHttpexpectModule[] = "github.com/gavv/httpexpect/v2";
inline constexpr char kGinkgoModule[] = "github.com/onsi/ginkgo";
inline constexpr char kGomegaModule[] = "github.com/onsi/gomega";

}  // namespace vantor::korvo
