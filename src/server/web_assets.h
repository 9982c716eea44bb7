#pragma once
// The files of the web page (the folder web/ of the source tree), built into the binary by
// scripts/embed-files.cmake, so that the page is served with no file read at run time.
#include <string_view>
#include <vector>

namespace vantor::server {

struct WebAsset {
  std::string_view name;   // the file's name in web/ ("index.html")
  std::string_view bytes;  // its whole content
};

// Every file of the page, by name.
const std::vector<WebAsset>& WebAssets();

}  // namespace vantor::server
