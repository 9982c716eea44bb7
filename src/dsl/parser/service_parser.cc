/*
 * Reads each subfolder of "services" as one service. Its optional service.yaml gives the name and
 * description, and each file of its "methods" folder becomes a method with payload and result
 * attributes. Plain files directly in "services" are ignored. A service joins the root's Services
 * only when its first method is read, so a service without methods is not added. With a report, a
 * failing service file, method or attribute entry is recorded and reading goes on; when the
 * service file fails, its methods are skipped.
 */
#include "dsl/parser/service_parser.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "dsl/parser/attribute_entry.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/member_names.h"
#include "dsl/parser/nearest_word.h"

namespace vantor::dsl::parser {
namespace {

class ServiceReader {
 public:
  ServiceReader(expr::RootExpr* root, const std::string& drume_dir, const FileReader& files,
                ReadReport* report)
      : reader_(files, report),
        ctx_{root, &reader_, drume_dir + "/attributes"},
        folder_(drume_dir + "/services"),
        report_(report) {}

  void Run() {
    const std::vector<FolderEntry>& entries = reader_.List(folder_);
    // The method folders are listed here only when the files will be read ahead.
    if (reader_.ReadsAhead()) reader_.ReadAhead(FilesOfServices(entries));
    for (const FolderEntry& e : entries) {
      if (e.is_folder) ReadService(folder_ + "/" + e.name);
    }
  }

 private:
  // The files ReadService reads, in its order. The method folders are listed without the report:
  // a listing that fails is the walk's to report, and its files are simply not read ahead.
  std::vector<std::string> FilesOfServices(const std::vector<FolderEntry>& entries) const {
    std::vector<std::string> paths;
    for (const FolderEntry& e : entries) {
      if (!e.is_folder) continue;
      const std::string folder = folder_ + "/" + e.name;
      const std::string methods = folder + "/methods";
      paths.push_back(folder + "/service.yaml");
      // Same test as ReadService, so that only files the walk will read are queued.
      if (!reader_.files().IsFolder(methods)) continue;
      // A listing failure is swallowed here; ReadService lists the folder again inside Attempt and
      // records it there.
      try {
        for (std::string& path : FilePaths(methods, ListFolder(reader_.files(), methods))) {
          paths.push_back(std::move(path));
        }
      } catch (const Error&) {
      }
    }
    return paths;
  }

  void ReadService(const std::string& folder) {
    // Allocated before anything is known to succeed; if no method is read it stays in the arena,
    // outside Services.
    auto* service = ctx_.root->arena().New<expr::ServiceExpr>(ctx_.root);
    // Without service.yaml the name and description are not set, and the methods are still read.
    if (reader_.files().IsFile(folder + "/service.yaml")) {
      const bool read = Attempt(report_, Position{folder + "/service.yaml"}, [&] {
        const DescriptionFile& file = reader_.Read(folder, "service");
        CheckDocument(report_, file, "Service");
        DocNode meta = file.Metadata();
        WarnUnknownKeys(report_, meta, {"name", "description"});
        DocNode name = meta.Get("name");
        service->Name = name.ScalarText().value_or("");
        name.RequireName(service->Name);
        if (report_ != nullptr) report_->places.emplace(service, name.Where());
        service->Description = meta.Get("description").ScalarText().value_or("");
      });
      // Its methods would be read into a service without its name.
      if (!read) return;
    }
    std::string methods = folder + "/methods";
    if (!reader_.files().IsFolder(methods)) return;
    // The outer Attempt records a failure of the listing itself; the inner one records each method
    // file on its own.
    Attempt(report_, Position{methods}, [&] {
      for (const FolderEntry& e : reader_.List(methods)) {
        if (e.is_folder) continue;
        Attempt(report_, Position{methods + "/" + e.name}, [&] {
          service->Methods.push_back(ReadMethod(service, reader_.Read(methods, BaseName(e.name))));
          // Only the first successful method adds the service, so it appears once even if earlier
          // method files failed.
          if (service->Methods.size() == 1) ctx_.root->Services.push_back(service);
        });
      }
    });
  }

  expr::MethodExpr* ReadMethod(expr::ServiceExpr* service, const DescriptionFile& file) {
    CheckDocument(report_, file, "Method");
    DocNode meta = file.Metadata();
    WarnUnknownKeys(report_, meta, {"name", "type", "description", "payload", "result"});
    DocNode name = meta.Get("name");
    DocNode type = meta.Get("type");
    if (!name.Present()) {
      throw Error("service:" + service->Name + "的每个method必须有一个name属性", name.Where());
    }
    if (!type.Present()) {
      throw Error("service:" + service->Name + "的每个method必须有一个type属性", type.Where());
    }
    Arena& arena = ctx_.root->arena();
    auto* method = arena.New<expr::MethodExpr>(&arena);
    try {
      // Errors from these keys are rethrown with the service's name in front, keeping their
      // position.
      method->Name = *name.Text();
      name.RequireName(method->Name);
      method->Type = *type.Text();
      method->Description = meta.Get("description").Text().value_or("");
    } catch (const Error& e) {
      throw Error("service \"" + service->Name + "\": " + e.what(), e.where());
    }
    // The service generators refuse any other type when they reach the method; validating says
    // so at the type itself.
    static const std::vector<std::string_view> kTypes = {"command", "query"};
    // Without a report the type is not checked here, and the generators refuse it later.
    if (report_ != nullptr &&
        std::find(kTypes.begin(), kTypes.end(), method->Type) == kTypes.end()) {
      report_->Add(Severity::kError, type.Where(),
                   type.Problem("is \"" + method->Type + "\", neither command nor query" +
                                DidYouMean(method->Type, kTypes)));
    }
    // An absent "payload" gives an attribute over a fresh empty object, while an absent "result"
    // gives one of the Empty type.
    method->Payload = ReadAttributes(meta.Get("payload"), arena.New<expr::Object>());
    method->Result = ReadAttributes(meta.Get("result"), expr::Empty());
    method->Service = service;
    if (report_ != nullptr) report_->places.emplace(method, name.Where());
    return method;
  }

  // A new attribute whose object holds the list's entries; of type absent when there is no list.
  expr::AttributeExpr* ReadAttributes(const DocNode& list, expr::DataType* absent) {
    Arena& arena = ctx_.root->arena();
    // The attribute takes the caller's type for an absent list, with no object created.
    if (!list.Present()) return arena.New<expr::AttributeExpr>(absent);
    auto* object = arena.New<expr::Object>();
    MemberNames names(forms_);
    for (const DocNode& entry : list.List()) {
      // Each entry is attempted alone, so with a report one failing entry is recorded and the
      // others are still set.
      Attempt(report_, entry, [&] {
        auto [name, attribute] = ReadAttributeEntry(ctx_, entry);
        names.Add(name, entry);
        object->Set(name, attribute);
      });
    }
    return arena.New<expr::AttributeExpr>(object);
  }

  DescriptionReader reader_;
  AttributeContext ctx_;
  std::string folder_;
  ReadReport* report_;
  // Passed to every MemberNames this reader makes.
  IdentifierForms forms_;
};

}  // namespace

void ServiceParser::Parse() { ServiceReader(root_, drume_dir_, files_, report_).Run(); }

}  // namespace vantor::dsl::parser
