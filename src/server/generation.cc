/*
 * Turns one request of a generation route into an envelope. The body is decoded into options and
 * regeneration modes, then checked together with the headers. Only then does the route's driver
 * run, under the controller's mutex and on a large stack. The written paths and each file outcome
 * that the driver recorded into the shared Regeneration are then reported. Every refusal before
 * the run answers kInvalid. Anything the run throws answers kFailed, and the mutex is released as
 * it propagates.
 */
#include "server/generation.h"

#include <exception>
#include <sstream>

#include "base/error.h"
#include "descriptions/path_name.h"
#include "nlohmann/json.hpp"
#include "run/large_stack.h"
#include "run/run.h"
#include "server/envelope.h"

namespace vantor::server {

std::vector<std::string> RunFamilyDriver(const GenerationRoute& route, const run::Inputs& in,
                                         const run::Options& options) {
  // The family writes its other output here; the stream is dropped, so none of it reaches the
  // answer.
  std::ostringstream notices;  // what the command line prints besides the paths: not answered
  return route.family->run(in, *route.command, options, notices);
}

namespace {

// Headers a run cannot do without: without them it would read or write relative to the
// server's own working folder.
std::string CheckHeaders(const GenerationRoute& route, const RequestHeaders& h) {
  // The name is checked first for every route, so a bad X-Drume-Name is reported before any
  // missing path header.
  if (std::string m = CheckDrumeName(h.drume_name); !m.empty()) return m;
  // A route that writes code needs X-Code-Path, and any other route needs X-Drumes-Path; an empty
  // value counts as absent.
  if (route.WritesCode()) {
    if (!h.code_path || h.code_path->empty()) return RequiredMessage("X-Code-Path");
  } else if (!h.drumes_path || h.drumes_path->empty()) {
    return RequiredMessage("X-Drumes-Path");
  }
  return "";
}

}  // namespace

std::string CheckDrumeName(const std::optional<std::string>& drume_name) {
  if (!drume_name || drume_name->empty()) return RequiredMessage("X-Drume-Name");
  try {
    // CheckPathName throws Error when the value is not a single folder name; its message becomes
    // the refusal, and "" means accepted.
    descriptions::CheckPathName("请求头X-Drume-Name", *drume_name);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

std::string GenerationController::Generate(const GenerationRoute& route,
                                           const RequestHeaders& headers, const std::string& body) {
  run::Options options;
  codegen::Regeneration regen;
  try {
    // DecodeCommand also sets regen's mode flags and templates folder, which the driver later sees
    // through `in`.
    options = DecodeCommand(*route.command, body, &regen);
  } catch (const Error& e) {
    return ResponseError(kInvalid, e.what());
  }
  // The decoded modes are checked as a combination here; a non-empty message refuses the request.
  if (std::string m = regen.Problem(/*flags=*/false); !m.empty()) {
    return ResponseError(kInvalid, m);
  }
  if (std::string m = ValidateCommand(*route.command, options); !m.empty()) {
    return ResponseError(kInvalid, m);
  }
  // Headers are checked after the body, so a body fault is reported even when headers are also
  // missing.
  if (std::string m = CheckHeaders(route, headers); !m.empty()) return ResponseError(kInvalid, m);
  try {
    run::CheckAllowed(*route.command, options, run::OptionNaming::kKey);
    CheckPaths(*route.command, options);
  } catch (const Error& e) {
    return ResponseError(kInvalid, e.what());
  }
  // CheckDrumeName has refused an absent name, so the dereference is set; a path header the route
  // does not need may be absent and becomes "".
  const run::Inputs in{headers.drumes_path.value_or(""), headers.code_path.value_or(""),
                       *headers.drume_name, &regen};
  std::vector<std::string> paths;
  try {
    // Catches run from the most specific to anything thrown at all, so even a non-exception value
    // answers 500 with a fixed message.
    Exclusive([&] { paths = driver_(route, in, options); });
  } catch (const Error& e) {
    return ResponseError(kFailed, e.what());
  } catch (const Fault& e) {
    return ResponseError(kFailed, e.what());
  } catch (const std::exception& e) {
    return ResponseError(kFailed, e.what());
  } catch (...) {
    return ResponseError(kFailed, "生成失败：未知错误");
  }
  // Every file decided: what was (or, with dryRun or check, would be) done, why a file was kept,
  // and the diffs asked for.
  nlohmann::json changes = nlohmann::json::array();
  for (const auto& o : regen.outcomes) {
    nlohmann::json change = {{"path", o.path}, {"action", codegen::ActionName(o.action)}};
    if (codegen::NeedsNote(o.action)) {
      // The note is KeptLine's text without its final character.
      std::string note = codegen::KeptLine(o, regen.Writes());
      note.pop_back();
      change["note"] = std::move(note);
    }
    if (!o.diff.empty()) change["diff"] = o.diff;
    changes.push_back(std::move(change));
  }
  // Keys come out sorted, so "status" follows "filePaths" and "changes" in the text.
  return ResponseData({{"filePaths", paths}, {"changes", changes}, {"status", regen.Status()}});
}

void GenerationController::Exclusive(const std::function<void()>& fn) {
  // The same mutex guards ModelEnvelope's read, so a model is never read while a run writes.
  std::lock_guard<std::mutex> lock(run_mutex_);
  run::RunOnLargeStack(fn);
}

}  // namespace vantor::server
