// Regenerating into a folder the user has worked in: each kind of change to the generated files
// and to the description, through one driver that runs the binary as a user would (--check,
// --dry-run --diff, --update, then --check again).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run_binary.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Root of the source tree. Each Workspace copies the example description folder
// `examples/drumes/shop` from here.
const std::string kSource = VANTOR_SOURCE_DIR;

// Replaces only the first occurrence of `old_text`. When the text is missing, the ASSERT returns
// from this helper alone, so the calling scenario goes on running with the file unchanged.
void Replace(const fs::path& path, const std::string& old_text, const std::string& new_text) {
  std::string text = Slurp(path.string());
  const size_t at = text.find(old_text);
  ASSERT_NE(at, std::string::npos) << old_text << " is not in " << path;
  text.replace(at, old_text.size(), new_text);
  Write(path, text);
}

// Every regular file under `dir` with its text.
std::map<std::string, std::string> Files(const fs::path& dir) {
  // The keys are paths relative to `dir` and the map is sorted, so two snapshots of one folder
  // compare equal exactly when the same files hold the same text. The `.vantor` record is
  // included, so a write to the record shows up as a difference too.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).string()] = Slurp(e.path().string());
  }
  return files;
}

// A copy of the example's description folder and a code root, generated into once.
class Workspace {
 public:
  // Only the description is copied here. The code root stays empty until the first `Gen` writes
  // into it.
  Workspace() {
    fs::create_directories(Drumes());
    fs::copy(kSource + "/examples/drumes/shop", Drumes() + "shop", fs::copy_options::recursive);
  }
  // Both roots end in a slash because `Description` and `Out` append to them without a separator,
  // and the binary receives them as `-e` and `-c`.
  std::string Drumes() const { return tmp_.path() + "/drumes/"; }
  std::string Code() const { return tmp_.path() + "/code/"; }
  // The output folder is the code root plus the project name, matching the `-n shop` that every
  // `Gen` passes.
  fs::path Out() const { return Code() + "shop"; }
  fs::path Description(const std::string& rel) const { return Drumes() + "shop/" + rel; }

  // Arguments go in this order: `gen`, the sub-command with its flags, the modes, then the fixed
  // folder flags. For example, `Gen(kOrder, {"--check"})` runs `gen domain --mn order --mt entity
  // --pf pg --check -e <drumes> -c <code> -n shop`.
  Result Gen(std::vector<std::string> command, const std::vector<std::string>& modes = {}) const {
    std::vector<std::string> args = {"gen"};
    args.insert(args.end(), command.begin(), command.end());
    args.insert(args.end(), modes.begin(), modes.end());
    args.insert(args.end(), {"-e", Drumes(), "-c", Code(), "-n", "shop"});
    return RunVantor(args);
  }

 private:
  TempDir tmp_;
};

// Every workspace is first generated with this command, whatever command the scenario later runs.
const std::vector<std::string> kOrder = {"domain", "--mn", "order", "--mt", "entity", "--pf", "pg"};
const char kEntity[] = "pkg/domain/order.go";
// The Go field line expected in the entity once `AddNoteAttribute` has added the `note` attribute.
const char kNewField[] = "\tNote string `json:\"note\"`";
// Stands for a method the user wrote. The leading newline puts it on its own lines after the
// generated text.
const char kHandWritten[] =
    "\n// Paid says whether the order is paid; written by hand.\n"
    "func (order *Order) IsPaid() bool { return order.Paid }\n";

void AddNoteAttribute(const Workspace& w) {
  // Inserts the new attribute just before `paid`, so the schema must still contain the line `  -
  // name: paid` exactly.
  Replace(w.Description("schemas/order.yaml"), "  - name: paid\n",
          "  - name: note\n    description: 备注\n    type:\n      primitive: string\n"
          "  - name: paid\n");
}

struct Scenario {
  const char* what;
  std::vector<std::string> command;                 // the gen sub-command and its flags
  std::function<void(const Workspace&)> edit_code;  // what the user did to the generated files
  std::function<void(const Workspace&)> edit_description;
  int check_before;        // --check's status before --update
  const char* listed;      // the dry run's line for `file`, or "" for none
  const char* file;        // the file the scenario is about
  int update_status;       // --update's status
  const char* update_err;  // a piece of --update's standard error, or ""
  std::function<void(const Workspace&, const std::string& text)> after;  // `file` afterwards
};

// Each entry runs through the driver in `EachKindOfChange` in a fresh workspace, so no scenario
// sees another's edits.
const Scenario kScenarios[] = {
    {"untouched file: replaced by the new generation", kOrder, [](const Workspace&) {},
     AddNoteAttribute, 1, "updated", kEntity, 0, "",
     [](const Workspace& w, const std::string& text) {
       // Exactly what a fresh folder gets.
       TempDir fresh;
       // Generates with the same command into a second code root. Its status is not checked, and
       // only the entity's text is compared.
       RunVantor({"gen", "domain", "--mn", "order", "--mt", "entity", "--pf", "pg", "-e",
                  w.Drumes(), "-c", fresh.path() + "/", "-n", "shop"});
       EXPECT_EQ(text, Slurp(fresh.path() + "/shop/" + kEntity));
     }},
    {"edited apart from the change: merged, the hand-written method kept", kOrder,
     [](const Workspace& w) { Write(w.Out() / kEntity, Slurp(w.Out() / kEntity) + kHandWritten); },
     AddNoteAttribute, 1, "merged", kEntity, 0, "",
     [](const Workspace&, const std::string& text) {
       EXPECT_THAT(text, HasSubstr(kNewField));
       EXPECT_THAT(text, HasSubstr(kHandWritten));
     }},
    {"edited on the same lines: conflict markers, both sides kept, status 2", kOrder,
     [](const Workspace& w) {
       // Edits the comment line that the description change below also rewrites, so the user's
       // side and the generated side collide on the same lines.
       Replace(w.Out() / kEntity, "// 订单状态\n", "// 订单的状态，手写\n");
     },
     [](const Workspace& w) {
       // Changing this description alters the generated comment that the code edit above touched.
       Replace(w.Description("schemas/order.yaml"), "description: 订单状态", "description: 状态码");
     },
     1, "conflict", kEntity, 2, "合并有冲突",
     [](const Workspace&, const std::string& text) {
       EXPECT_THAT(text, HasSubstr("<<<<<<< yours:pkg/domain/order.go\n"));
       EXPECT_THAT(text, HasSubstr("// 订单的状态，手写\n=======\n"));
       EXPECT_THAT(text, HasSubstr("// 状态码\n>>>>>>> generated:pkg/domain/order.go\n"));
     }},
    {"deleted by the user: stays deleted", kOrder,
     [](const Workspace& w) { fs::remove(w.Out() / kEntity); }, AddNoteAttribute,
     1,  // the other files of the model change
     "kept", kEntity, 0, "已被删除，没有重新生成",
     [](const Workspace& w, const std::string&) {
       // A plain `--update` leaves the deleted file absent.
       EXPECT_FALSE(fs::exists(w.Out() / kEntity));
       // --force brings it back.
       Result forced = w.Gen(kOrder, {"--update", "--force"});
       EXPECT_EQ(forced.status, 0) << forced.err;
       EXPECT_THAT(Slurp(w.Out() / kEntity), HasSubstr(kNewField));
     }},
    {"no base (generated before records existed): kept as it is", kOrder,
     [](const Workspace& w) {
       // Removing the whole record drops both the manifest and the base copies. With no base to
       // merge against, the check expects status 0.
       fs::remove_all(w.Out() / ".vantor");
       Write(w.Out() / kEntity, Slurp(w.Out() / kEntity) + kHandWritten);
     },
     AddNoteAttribute,
     0,  // nothing may be written without a base
     "kept", kEntity, 0, "no base, kept",
     [](const Workspace&, const std::string& text) {
       EXPECT_THAT(text, Not(HasSubstr(kNewField)));
       EXPECT_THAT(text, HasSubstr(kHandWritten));
     }},
    {"appended section: a new factory function added to an edited factory file",
     {"domain", "--mn", "customer", "--mt", "entity", "--pf", "pg"},
     [](const Workspace& w) {
       // Edits only the package comment at the top, away from where generating the customer model
       // adds its factory function.
       Replace(w.Out() / "pkg/application/factory/repository.go", "package factory\n",
               "// Package factory makes the repositories; edited by hand.\npackage factory\n");
     },
     [](const Workspace& w) {
       // Writes a schema for a model the example does not have, so the factory file gains a second
       // function.
       Write(w.Description("schemas/customer.yaml"),
             "version: v1\nkind: Schema\nmetadata:\n  name: customer\n  attributes:\n"
             "  - name: id\n    type:\n      primitive: int64\n  - name: name\n    type:\n"
             "      primitive: string\n");
     },
     1,
     "updated",
     "pkg/application/factory/repository.go",
     0,
     "",
     [](const Workspace&, const std::string& text) {
       EXPECT_THAT(text, HasSubstr("func CreateOrderRepository("));
       EXPECT_THAT(text, HasSubstr("func CreateCustomerRepository("));
       EXPECT_THAT(text, HasSubstr("// Package factory makes the repositories; edited by hand.\n"));
     }},
    {"read-only file: the run is refused, nothing written", kOrder,
     [](const Workspace& w) { fs::permissions(w.Out() / kEntity, fs::perms::owner_read); },
     AddNoteAttribute, 1, "updated", kEntity, 1, "是只读的",
     [](const Workspace& w, const std::string& text) {
       // The other model file lacking the field too shows that the refusal stops every write, not
       // just the read-only file.
       EXPECT_THAT(text, Not(HasSubstr(kNewField)));
       EXPECT_THAT(Slurp(w.Out() / "pkg/infrastructure/pg/models/order.go"),
                   Not(HasSubstr("Note string")));
       // Gives the owner write permission back before the workspace is destroyed. The driver skips
       // the final check because the update status is 1.
       fs::permissions(w.Out() / kEntity, fs::perms::owner_all);
     }},
    {"description unchanged: nothing to do", kOrder,
     [](const Workspace& w) { Write(w.Out() / kEntity, Slurp(w.Out() / kEntity) + kHandWritten); },
     [](const Workspace&) {}, 0, "", kEntity, 0, "",
     [](const Workspace&, const std::string& text) { EXPECT_THAT(text, HasSubstr(kHandWritten)); }},
};

TEST(RegenerationTest, EachKindOfChange) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.what);
    Workspace w;
    // The initial generation must succeed, or the remaining steps of this scenario have nothing to
    // work on.
    Result first = w.Gen(kOrder);
    ASSERT_EQ(first.status, 0) << first.err;
    s.edit_code(w);
    s.edit_description(w);
    // Snapshot taken after the user's edits. The check and the dry run must leave the folder
    // exactly like this.
    const std::map<std::string, std::string> before = Files(w.Out());

    Result check = w.Gen(s.command, {"--check"});
    EXPECT_EQ(check.status, s.check_before) << check.out << check.err;
    Result dry = w.Gen(s.command, {"--dry-run", "--diff"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    // For example: `merged /tmp/vantor-test-abc123/code/shop/pkg/domain/order.go` followed by a
    // newline.
    const std::string line = std::string(s.listed) + " " + (w.Out() / s.file).string() + "\n";
    // An empty `listed` means the dry run must print nothing at all, not merely omit this file.
    if (s.listed[0] != '\0') {
      EXPECT_THAT(dry.out, HasSubstr(line));
    } else {
      EXPECT_EQ(dry.out, "");
    }
    // The comparison goes through `std::string` because comparing two `const char*` would compare
    // pointers. Diff headers are expected only where the dry run would write new content.
    if (s.listed == std::string("updated") || s.listed == std::string("merged")) {
      EXPECT_THAT(dry.out, HasSubstr("--- a/" + std::string(s.file) + "\n+++ b/" + s.file + "\n"));
    }
    EXPECT_EQ(Files(w.Out()), before) << "the check or the dry run wrote";

    Result update = w.Gen(s.command, {"--update"});
    EXPECT_EQ(update.status, s.update_status) << update.out << update.err;
    // An empty `update_err` matches any standard error, so it constrains nothing.
    EXPECT_THAT(update.err, HasSubstr(s.update_err));
    const fs::path file = w.Out() / s.file;
    // A file that no longer exists reaches `after` as empty text.
    s.after(w, fs::exists(file) ? Slurp(file.string()) : "");
    if (s.update_status == 1) continue;  // refused: nothing changed to check against

    // This also runs after a conflict (status 2), so a file holding conflict markers must not
    // count as drift.
    Result again = w.Gen(s.command, {"--check"});
    EXPECT_EQ(again.status, 0) << "still drifting after --update:\n" << again.out;
  }
}

TEST(RegenerationTest, RecordsWhatWasGenerated) {
  Workspace w;
  ASSERT_EQ(w.Gen(kOrder).status, 0);
  // The expected fragments fix the manifest's exact layout, including the six-space indentation of
  // an entry's first field.
  const std::string manifest = Slurp(w.Out() / ".vantor/manifest.json");
  EXPECT_THAT(manifest, HasSubstr("\"version\": 1"));
  EXPECT_THAT(manifest, HasSubstr("\"pkg/domain/order.go\": {\n      \"command\": \"domain\""));
  EXPECT_THAT(manifest, HasSubstr("\"modelName\": \"order\""));
  // The base copy recorded for the merge must equal the file as generated.
  EXPECT_EQ(Slurp(w.Out() / ".vantor/base" / kEntity), Slurp(w.Out() / kEntity));
  // The record is the folder's own: the written list does not name it.
  Result again = w.Gen({"domain", "--mn", "address", "--mt", "valueObject"});
  EXPECT_EQ(again.out, (w.Out() / "pkg/domain/address.go").string() + "\n");
  EXPECT_THAT(Slurp(w.Out() / ".vantor/manifest.json"), HasSubstr("\"pkg/domain/address.go\""));
}

// A whole project, every sub-command run once, is what it generates: nothing drifts (the
// service's secret key included, which a second generation keeps instead of drawing anew).
TEST(RegenerationTest, AGeneratedProjectChecksClean) {
  Workspace w;
  const std::vector<std::vector<std::string>> project = {
      {"go-project", "--wf", "beego", "--pf", "pg", "--mf", "sarama", "--dw", "k8s"},
      kOrder,
      {"domain", "--mn", "address", "--mt", "valueObject"},
      {"service", "--sn", "order", "--pn", "order"},
      {"http", "--sfn", "order", "--rn", "order"},
      {"openapi"},
  };
  // ASSERT ends the whole test here, because later commands are run against the folder this one
  // builds.
  for (const auto& command : project) ASSERT_EQ(w.Gen(command).status, 0) << command[0];
  // Captured after the full project is generated. It is compared at the end, after every command
  // has been checked and updated again, to show the secret key in it was kept.
  const std::string conf = Slurp(w.Out() / "conf/app.conf");
  for (const auto& command : project) {
    // With `--diff`, any drift would print a diff, so the output must be empty as well as the
    // status 0.
    Result check = w.Gen(command, {"--check", "--diff"});
    EXPECT_EQ(check.status, 0) << command[0] << " drifts:\n" << check.out;
    EXPECT_EQ(check.out, "") << command[0];
    EXPECT_EQ(w.Gen(command, {"--update"}).status, 0) << command[0];
  }
  EXPECT_EQ(Slurp(w.Out() / "conf/app.conf"), conf);
}

TEST(RegenerationTest, RefusesABrokenRecordAndBadModes) {
  struct Case {
    const char* what;
    const char* manifest;  // written before the run, or null
    std::vector<std::string> modes;
    const char* says;
  };
  const Case cases[] = {
      {"not JSON", "{", {}, "不是有效的JSON"},
      {"another version", "{\"version\": 7, \"files\": {}}", {"--update"}, "的版本 7 不受支持"},
      {"an entry without its id",
       "{\"version\": 1, \"files\": {\"a.go\": {}}}",
       {"--check"},
       "a.go 的记录缺少字段generated"},
      {"--diff alone", nullptr, {"--diff"}, "--diff 只能和 --dry-run 或 --check 一起使用"},
      {"--force alone", nullptr, {"--force"}, "--force 只能和"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    // Written before any generation. `Write` creates the `.vantor` folder, so the entity does not
    // exist yet.
    if (c.manifest != nullptr) Write(w.Out() / ".vantor/manifest.json", c.manifest);
    Result r = w.Gen(kOrder, c.modes);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    if (c.manifest != nullptr) {
      // Errors about the record must name the manifest's path. The mode errors, which come with no
      // manifest, are not held to this.
      EXPECT_THAT(r.err, HasSubstr((w.Out() / ".vantor/manifest.json").string()));
    }
    // No earlier generation ran, so the entity can exist only if the refused run wrote it.
    EXPECT_FALSE(fs::exists(w.Out() / kEntity)) << "a refused run wrote";
  }
}

}  // namespace
}  // namespace vantor::testing
