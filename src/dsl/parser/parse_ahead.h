#pragma once
// Parsing description files on helper threads while a reader walks them. Parsing the YAML is most
// of a read's work and each file parses on its own, so helpers take the files of a list in order
// and the reader takes each parse when it comes to the file: for a file a helper is still on, the
// reader parses later files until it is done; one the helpers have not come to, the reader parses
// itself. What a file reads as (its document, or the error reading it gives) is the same either
// way, and only the reader's thread builds the model.
#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dsl/engine/file_reader.h"
#include "dsl/parser/description_file.h"

namespace vantor::dsl::parser {

class ParseAhead {
 public:
  // Starts `helpers` threads on `paths` (at least one thread; none when the list is empty).
  // `files` must outlive this object.
  ParseAhead(const FileReader& files, std::vector<std::string> paths, size_t helpers);
  // Stops the helpers after the file each is on.
  ~ParseAhead();
  ParseAhead(const ParseAhead&) = delete;
  ParseAhead& operator=(const ParseAhead&) = delete;

  // Whether `path` is in the list and not taken yet; if so `out` gets its parse (nothing when
  // the file is not there), or the parse's error is thrown. A path is taken once.
  bool Take(const std::string& path, std::optional<DescriptionFile>& out);

  // How many helpers suit this machine: all cores but the reader's, at most four; none on a
  // machine of one core, where a helper would only take turns with the reader.
  static size_t HelpersForThisMachine();

 private:
  enum class State { kQueued, kParsing, kDone, kTaken };
  struct Item {
    std::string path;
    State state = State::kQueued;
    std::optional<DescriptionFile> file;
    std::exception_ptr error;
  };

  static void* Help(void* self);
  void HelpLoop();
  // Parses the next queued file (unlocking while it parses); false when none is left.
  bool ParseNext(std::unique_lock<std::mutex>& lock);

  const FileReader& files_;
  std::vector<Item> items_;
  std::unordered_map<std::string, size_t> index_;  // path -> its item
  std::mutex mutex_;
  std::condition_variable done_;  // an item became kDone
  size_t next_ = 0;               // helpers take items from here on
  bool stop_ = false;
  std::vector<pthread_t> helpers_;
};

}  // namespace vantor::dsl::parser
