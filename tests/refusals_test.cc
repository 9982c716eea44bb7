// Every refusal of a generator whose cause is in the description folder, tied to a folder on
// which `vantor validate` reports that cause as an error in the file that holds it. The folders are
// the bundled example with a line changed (or, where a name must follow, the few lines naming it).
// A refusal added to a generator without a row here (or a reason in the list below) fails
// EveryGeneratorRefusalIsListed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// The source root serves twice: the example is copied from it, and the generator sources are
// scanned under it.
const std::string kSource = VANTOR_SOURCE_DIR;

// A place in the generators' sources that refuses: the file and a piece of its throw statement.
struct Site {
  // Path relative to the source root, in the form ThrowStatements reports, so the two compare as
  // strings; an empty file marks a refusal the reader makes rather than a generator.
  const char* file;
  // Matched against a statement whose runs of whitespace are collapsed to one space, so it must be
  // written in that collapsed form.
  const char* text;
};

// One change of the example: `old_text`, written once in `file`, becomes `new_text`; without
// `old_text` the file is new.
struct Edit {
  // Relative to the copied example folder.
  const char* file;
  // Must occur exactly once in the file (Replace checks it); nullptr means the file is created
  // with new_text as its whole content.
  const char* old_text;
  const char* new_text;
};

// One row ties changes of the example to a refused `gen` run and to the error line `validate` must
// print for the same cause.
struct Refusal {
  const char* what;
  // Matched as the start "<copied path>:" of a validate output line, so it must be the path of the
  // file that holds the cause.
  const char* file;  // in the example's folder: where validate reports it
  std::vector<Edit> edits;
  // The description root, code root and project name ("-e", "-c", "-n shop") are appended by the
  // test.
  std::vector<std::string> gen;  // the arguments after "gen"
  const char* gen_says;          // a piece of the generator's message
  // Found anywhere in a non-warning line about `file`; when site.file is empty the same line must
  // also hold gen_says.
  const char* validate_says;     // a piece of validate's error in `file`
  // {"", ""} keeps the row out of EveryGeneratorRefusalIsListed, which collects only sites with a
  // file.
  Site site;
};

// The content of a new schema file: the nesting row points items at "1item" and creates
// schemas/1item.yaml with this text, so the nested type exists and only its name is at fault.
const char kNewSchema[] =
    "version: v1\nkind: Schema\nmetadata:\n  name: 1item\n  attributes:\n  - name: sku\n";

// Each row runs on a fresh copy of the example. For "9zip": "  - name: zipCode" in
// schemas/address.yaml becomes "  - name: 9zip", `gen domain --mn address --mt valueObject` must
// exit 1 naming "9zip", and validate must print a line starting with the copied address.yaml path
// and holding "address.yaml:4:3: ...". Rows that rename a service also rename the reference in
// api/http/order.yaml so that only the intended cause remains.
const Refusal kRefusals[] = {
    {"project name that is no DNS label",
     "project.yaml",
     {{"project.yaml", "  name: shop\n", "  name: City_Library\n"}},
     {"go-project", "--wf", "beego", "--pf", "pg", "--mf", "sarama", "--dw", "k8s"},
     "\"City_Library\" 不能用作项目名称",
     "project.yaml:4:3: 项目文件project的metadata.name \"City_Library\" 不能用作项目名称",
     {"src/go_service/project/generator.cc", "Error(problem)"}},
    {"project name empty (Scala package)",
     "project.yaml",
     {{"project.yaml", "  name: shop\n", "  name: \"\"\n"}},
     {"akka-domain", "--mn", "order"},
     "项目名称为空，无法确定Scala包名",
     "project.yaml:4:3: 项目名称为空，无法确定Scala包名",
     {"src/scala_service/common/layout.cc", "项目名称为空"}},
    {"contact e-mail with a control character (Dockerfile)",
     "project.yaml",
     {{"project.yaml", "    email: xiaoming.wang@example.com",
       "    email: \"xiaoming.wang@example.com\\t\""}},
     {"go-project"},
     "项目文件project的metadata.contact.email 含有换行或控制字符",
     "project.yaml:9:3: 项目文件project的metadata.contact.email 含有换行或控制字符",
     {"src/go_service/settings.cc", "不能写入Dockerfile的一行"}},
    {"contact name ending in a backslash (Dockerfile)",
     "project.yaml",
     {{"project.yaml", "    name: 王小明", "    name: 王小明\\"}},
     {"go-project"},
     "项目文件project的metadata.contact.name 以\"\\\"结尾",
     "project.yaml:9:3: 项目文件project的metadata.contact.name 以\"\\\"结尾",
     {"src/go_service/settings.cc", "在Dockerfile中会把下一行接到这一行"}},
    {"schema member that is no Go field name",
     "schemas/address.yaml",
     {{"schemas/address.yaml", "  - name: zipCode", "  - name: 9zip"}},
     {"domain", "--mn", "address", "--mt", "valueObject"},
     "schema address 的属性 \"9zip\" 的名称不能用作Go字段名",
     "address.yaml:4:3: schema address 的属性 \"9zip\" 的名称不能用作Go字段名",
     {"src/go_service/names.cc", "的名称不能用作Go字段名"}},
    {"schema nesting a schema whose name is no Go type name",
     "schemas/order.yaml",
     {{"schemas/order.yaml", "      array: orderItem", "      array: 1item"},
      {"schemas/1item.yaml", nullptr, kNewSchema}},
     {"domain", "--mn", "order", "--mt", "entity"},
     "schema order 的属性 items 的类型 schema \"1item\" 的名称不能用作Go类型名",
     "order.yaml:4:3: schema order 的属性 items 的类型 schema \"1item\" 的名称不能用作Go类型名",
     {"src/go_service/names.cc", "的名称不能用作Go类型名"}},
    {"service name that is no Go identifier",
     "services/order/service.yaml",
     {{"services/order/service.yaml", "  name: order", "  name: 1order"},
      {"api/http/order.yaml", "  service: order", "  service: 1order"}},
     {"service", "--sn", "1order", "--pn", "order"},
     "服务名称 \"1order\" 不能用作生成代码中的Go标识符",
     "service.yaml:4:3: 服务名称 \"1order\" 不能用作生成代码中的Go标识符",
     {"src/go_service/names.cc", "不能用作生成代码中的Go标识符"}},
    {"service name giving a file name Go skips",
     "services/order/service.yaml",
     {{"services/order/service.yaml", "  name: order", "  name: _order"},
      {"api/http/order.yaml", "  service: order", "  service: _order"}},
     {"service", "--sn", "_order", "--pn", "order"},
     "服务名称 \"_order\" 生成的文件名 _order.go 会被Go忽略",
     "service.yaml:4:3: 服务名称 \"_order\" 生成的文件名 _order.go 会被Go忽略",
     {"src/go_service/names.cc", "会被Go忽略"}},
    {"entity without an id member",
     "schemas/order.yaml",
     {{"schemas/order.yaml", "  - name: id\n", "  - name: ident\n"}},
     {"domain", "--mn", "order", "--mt", "entity"},
     "schema order 没有id属性，无法生成实体",
     "order.yaml:4:3: schema order 没有id属性，无法生成实体",
     {"src/go_service/domain/generator.cc", "没有id属性"}},
    {"entity id that is no int64",
     "schemas/order.yaml",
     {{"schemas/order.yaml", "      primitive: int64", "      primitive: int32"}},
     {"domain", "--mn", "order", "--mt", "entity"},
     "schema order 的id属性必须是int64类型",
     "order.yaml:4:3: schema order 的id属性必须是int64类型",
     {"src/go_service/domain/generator.cc", "的id属性必须是int64类型"}},
    {"payload leaves of one name",
     "services/order/methods/createOrder.yaml",
     {{"services/order/methods/createOrder.yaml", "  - name: items", "  - name: city"}},
     {"service", "--sn", "order", "--pn", "order"},
     "方法 createOrder 的payload 中 city 与 shippingAddress.city 展开后同名",
     "createOrder.yaml:4:3: 方法 createOrder 的payload 中 city 与 shippingAddress.city 展开后同名",
     {"src/go_service/input_fields.cc", "展开后同名"}},
    {"payload member named like a method of the input",
     "services/order/methods/createOrder.yaml",
     {{"services/order/methods/createOrder.yaml", "  - name: items", "  - name: valid"}},
     {"service", "--sn", "order", "--pn", "order"},
     "的字段名 Valid 与输入结构的方法同名",
     "createOrder.yaml:4:3: 方法 createOrder 的payload属性 valid 的字段名 Valid "
     "与输入结构的方法同名",
     {"src/go_service/input_fields.cc", "与输入结构的方法同名"}},
    {"create payload member of another type than the entity's",
     "services/order/methods/createOrder.yaml",
     {{"services/order/methods/createOrder.yaml", "      array: orderItem", "      array: string"}},
     {"service", "--sn", "order", "--pn", "order"},
     "方法 createOrder 的payload属性 items 与实体的同名属性类型不同",
     "createOrder.yaml:4:3: 方法 createOrder 的payload属性 items 与实体的同名属性类型不同",
     {"src/go_service/service/common/service.cc", "与实体的同名属性类型不同"}},
    {"entity methods without the entity's schema",
     "services/order/methods/createOrder.yaml",
     {{"services/order/service.yaml", "  name: order", "  name: Order"},
      {"api/http/order.yaml", "  service: order", "  service: Order"}},
     {"service", "--sn", "Order", "--pn", "order"},
     "服务 Order 的方法 createOrder 需要名为 Order 的schema作为实体",
     "createOrder.yaml:4:3: 服务 Order 的方法 createOrder 需要名为 Order 的schema作为实体",
     {"src/go_service/service/common/service.cc", "的schema作为实体"}},
    {"get payload without the entity's id",
     "services/order/methods/getOrder.yaml",
     {{"services/order/methods/getOrder.yaml", "  - ref: orderId", "  - ref: userId"}},
     {"service", "--sn", "order", "--pn", "order"},
     "服务 order 的方法 getOrder 的payload缺少属性 orderId",
     "getOrder.yaml:4:3: 服务 order 的方法 getOrder 的payload缺少属性 orderId",
     {"src/go_service/service/common/service.cc", "的payload缺少属性"}},
    {"method type neither command nor query (service)",
     "services/order/methods/createOrder.yaml",
     {{"services/order/methods/createOrder.yaml", "type: command", "type: querry"}},
     {"service", "--sn", "order", "--pn", "order"},
     "的类型 \"querry\" 既不是command也不是query，无法生成应用服务",
     "createOrder.yaml:5:3: description file",
     {"src/go_service/service/common/service.cc", "既不是command也不是query，无法生成应用服务"}},
    {"method type neither command nor query (HTTP port)",
     "services/order/methods/createOrder.yaml",
     {{"services/order/methods/createOrder.yaml", "type: command", "type: querry"}},
     {"http", "--sfn", "order", "--rn", "order"},
     "的方法类型 \"querry\" 既不是command也不是query，无法生成控制器",
     "\"metadata.type\" is \"querry\", neither command nor query; did you mean \"query\"?",
     {"src/go_service/http/beego/port.cc", "既不是command也不是query，无法生成控制器"}},
    {"method named like a method of beego.Controller",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "  - method: payOrder", "  - method: finish"},
      {"services/order/methods/payOrder.yaml", "  name: payOrder", "  name: finish"}},
     {"http", "--sfn", "order", "--rn", "order"},
     "方法名称 \"finish\" 会成为控制器方法 Finish，与beego.Controller的同名方法冲突",
     "order.yaml:36:5: 方法名称 \"finish\" 会成为控制器方法 "
     "Finish，与beego.Controller的同名方法冲突",
     {"src/go_service/http/generator.cc", "与beego.Controller的同名方法冲突"}},
    {"parameter the method's payload lacks (beego port)",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "    - ref: offset", "    - ref: orderId"}},
     {"http", "--sfn", "order", "--rn", "order"},
     "的参数 orderId 在方法的payload中没有同名同类型的属性",
     "order.yaml:29:5: HTTP服务 order 的端点 listOrder 的参数 orderId "
     "在方法的payload中没有同名同类型的属性",
     {"src/go_service/http/beego/port.cc", "在方法的payload中没有同名同类型的属性"}},
    {"path parameter a URL cannot carry (beego port)",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "      post: \"\"", "      post: /{items}"}},
     {"http", "--sfn", "order", "--rn", "order"},
     "参数 items 的类型 array 无法从URL中读取",
     "order.yaml:7:5: 参数 items 的类型 array 无法从URL中读取",
     {"src/go_service/http/beego/params.cc", "无法从URL中读取"}},
    {"path parameter of a schema type (OpenAPI)",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "      put: /{orderId}", "      put: /{shippingAddress}"}},
     {"openapi"},
     "的 path 参数 shippingAddress 的类型 address 不能写进OpenAPI 2.0文档",
     "order.yaml:15:5: HTTP服务 order 的端点 updateOrder 的 path 参数 shippingAddress 的类型 "
     "address "
     "不能写进OpenAPI 2.0文档",
     {"src/openapi/builder.cc", "不能写进OpenAPI 2.0文档"}},
    {"route verb Akka HTTP has no directive for",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "      put: /{orderId}", "      trace: /{orderId}"}},
     {"akka-http", "--rn", "order"},
     "的路由方法 \"TRACE\" 在Akka HTTP中没有对应的指令",
     "order.yaml:15:5: HTTP服务 order 的方法 updateOrder 的路由方法 \"TRACE\" 在Akka "
     "HTTP中没有对应的指令",
     {"src/scala_service/http/model.cc", "在Akka HTTP中没有对应的指令"}},
    // The reader refuses these for every generator, with the message validate prints.
    {"route with a misspelt verb",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "      put: /{orderId}", "      pots: /{orderId}"}},
     {"openapi"},
     "\"metadata.endpoints[1].route.pots\" is not an HTTP verb; the verbs are get, head, post, "
     "put, "
     "delete, options, trace, connect, patch; did you mean \"post\"?",
     "order.yaml:17:7: description file",
     {"", ""}},
    {"two endpoints on one verb and path",
     "api/http/order.yaml",
     {{"api/http/order.yaml", "      get: /{orderId}", "      put: /{orderId}"}},
     {"http", "--sfn", "order", "--rn", "order"},
     "\"metadata.endpoints[2].route.put\" repeats the route PUT /orders/{orderId} of the endpoint "
     "\"updateOrder\" (",
     "order.yaml:20:7: description file",
     {"", ""}},
};

// Refusals whose cause is not in the description folder: an option's value, the environment, the
// files already in the output folder, or a library.
const Site kNotFromTheFolder[] = {
    {"src/go_service/domain/common/factory_function.cc", "无法读取工厂文件"},
    {"src/go_service/domain/generator.cc", "找不到名为\" + name + \"的schema"},
    {"src/go_service/http/generator.cc", "找不到名为\" + routeName_"},
    {"src/go_service/http/generator.cc", "找不到名为\" + schemaName_"},
    {"src/go_service/service/generator.cc", "找不到名为\" + serviceName_"},
    {"src/go_service/settings.cc", "环境变量"},
    {"src/go_service/start_up.cc", "无法读取启动文件"},
    // Names the sub-project option's value. The project name it also wants as a folder name is a
    // DNS label whenever validate passes (the first row of kRefusals).
    {"src/scala_service/common/layout.cc", "不能用作文件夹名称"},
    {"src/scala_service/common/model.cc", "找不到名为"},
    {"src/scala_service/http/model.cc", "找不到名为"},
    {"src/scala_service/http/generator.cc", "没有对应的服务"},
    {"src/openapi/yaml.cc", "\"openapi: \""},
};

// Rewrites a file with one occurrence of old_text replaced; the second search starts at at + 1, so
// overlapping copies count too: "aa" in "aaa" is found at 0 and again at 1 and reported twice.
void Replace(const fs::path& path, const std::string& old_text, const std::string& new_text) {
  std::string text = Slurp(path.string());
  const size_t at = text.find(old_text);
  ASSERT_NE(at, std::string::npos) << old_text << " is not in " << path;
  ASSERT_EQ(text.find(old_text, at + 1), std::string::npos) << old_text << " twice in " << path;
  text.replace(at, old_text.size(), new_text);
  // Binary mode with truncation writes the edited text back byte for byte over the whole file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(RefusalTest, ValidateReportsWhatEachGeneratorRefuses) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    // A fresh temporary folder per row keeps one row's edits and outputs away from the next.
    TempDir tmp;
    // The copy keeps the name "shop" because the runs pass "-n shop" and the rows' paths are
    // relative to that folder.
    const fs::path folder = fs::path(tmp.path()) / "drumes/shop";
    fs::create_directories(folder.parent_path());
    fs::copy(kSource + "/examples/drumes/shop", folder, fs::copy_options::recursive);
    for (const Edit& edit : r.edits) {
      if (edit.old_text == nullptr) {
        std::ofstream(folder / edit.file, std::ios::binary) << edit.new_text;
      } else {
        Replace(folder / edit.file, edit.old_text, edit.new_text);
      }
    }
    const std::string drumes = tmp.path() + "/drumes/";
    const std::string code = tmp.path() + "/code/";
    // The code root must exist before the run, because the recursive_directory_iterator below
    // throws on a missing path.
    fs::create_directories(code);

    std::vector<std::string> gen = {"gen"};
    gen.insert(gen.end(), r.gen.begin(), r.gen.end());
    gen.insert(gen.end(), {"-e", drumes, "-c", code, "-n", "shop"});
    Result generated = RunVantor(gen);
    // Exactly status 1 is expected; a crash or another status fails here.
    EXPECT_EQ(generated.status, 1) << generated.out;
    EXPECT_THAT(generated.err, ::testing::HasSubstr(r.gen_says));
    // Folders a refused run creates are tolerated; only regular files count as written.
    for (const auto& e : fs::recursive_directory_iterator(code)) {
      EXPECT_FALSE(e.is_regular_file()) << "a refused run wrote " << e.path();
    }

    // Run without --strict, so the cause must be reported as an error, not only under strict
    // checking.
    Result validated = RunVantor({"validate", "-e", drumes, "-n", "shop"});
    EXPECT_EQ(validated.status, 1) << validated.out;
    // An error line (not a warning) in the changed file saying so.
    const std::string prefix = (folder / r.file).string() + ":";
    bool found = false;
    // Splits standard output by '\n'; a last line without a newline ends at the end of the text.
    for (size_t start = 0; start < validated.out.size();) {
      size_t end = validated.out.find('\n', start);
      if (end == std::string::npos) end = validated.out.size();
      const std::string line = validated.out.substr(start, end - start);
      start = end + 1;
      // rfind(prefix, 0) tests that the line starts with prefix; warning lines are skipped so a
      // warning cannot stand in for the error.
      if (line.rfind(prefix, 0) != 0 || line.find(": warning: ") != std::string::npos) continue;
      // For reader refusals (site.file empty) the same line must also carry the generator's
      // message, tying the two texts to each other.
      if (line.find(r.validate_says) != std::string::npos &&
          (r.site.file[0] != '\0' || line.find(r.gen_says) != std::string::npos)) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << "validate printed:\n" << validated.out;
  }
}

// The throw statements of the generator families and the naming places they share, each
// whitespace-collapsed, with its file.
std::vector<std::pair<std::string, std::string>> ThrowStatements() {
  // Collects, from every non-test .cc file under the three generator folders, each `throw Error(`
  // statement paired with its file.
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* dir : {"src/go_service", "src/scala_service", "src/openapi"}) {
    for (const auto& e : fs::recursive_directory_iterator(kSource + "/" + dir)) {
      const std::string name = e.path().filename().string();
      // Test sources hold throw statements too, but they refuse nothing in a generator run.
      if (e.path().extension() != ".cc" || name.find("_test.cc") != std::string::npos) continue;
      const std::string text = Slurp(e.path().string());
      // The next search starts one past the last match, so every occurrence in a file is
      // collected.
      for (size_t at = text.find("throw Error("); at != std::string::npos;
           at = text.find("throw Error(", at + 1)) {
        // The statement runs up to the first ';' after `throw Error(`, taking in the whole message
        // expression even across lines; with no ';' the substring runs to the end of the file.
        std::string statement = text.substr(at, text.find(';', at) - at);
        // Collapsing whitespace lets a Site's text match a message split over several source
        // lines.
        statement = std::regex_replace(statement, std::regex("\\s+"), " ");
        // Relative to the source root, the form Site::file uses.
        out.emplace_back(fs::relative(e.path(), kSource).string(), statement);
      }
    }
  }
  return out;
}

// Checks in both directions: each throw statement must match a listed site, and each listed site
// must still match a throw statement.
TEST(RefusalTest, EveryGeneratorRefusalIsListed) {
  std::vector<Site> sites;
  for (const Refusal& r : kRefusals) {
    // Only generator rows count; reader rows carry an empty site.
    if (r.site.file[0] != '\0') sites.push_back(r.site);
  }
  // Indices in `used` cover the generator sites first, then kNotFromTheFolder, in this combined
  // order.
  sites.insert(sites.end(), std::begin(kNotFromTheFolder), std::end(kNotFromTheFolder));
  std::set<size_t> used;
  const auto statements = ThrowStatements();
  // A scan of the wrong folders would find nothing and let both checks pass with no statements;
  // more than 20 shows the sources were read.
  ASSERT_GT(statements.size(), 20u);
  for (const auto& [file, statement] : statements) {
    bool listed = false;
    // A statement may match several sites and a site several statements; every match is recorded,
    // not only the first.
    for (size_t i = 0; i < sites.size(); ++i) {
      if (file == sites[i].file && statement.find(sites[i].text) != std::string::npos) {
        listed = true;
        used.insert(i);
      }
    }
    EXPECT_TRUE(listed) << file << ": " << statement
                        << "\nadd a row to kRefusals with a validate check (or say why not)";
  }
  // A site no statement matches anymore fails, so rows cannot outlive the refusal they describe.
  for (size_t i = 0; i < sites.size(); ++i) {
    EXPECT_TRUE(used.count(i)) << sites[i].file << ": \"" << sites[i].text
                               << "\" is listed but refuses nothing any more";
  }
}

}  // namespace
}  // namespace vantor::testing
