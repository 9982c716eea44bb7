// The anchor of bench/http_load.sh: a bare cpp-httplib server with one GET route that answers
// the fixed envelope of a help list, so the same run shows what the framework alone costs next
// to what `vantor http` adds. Built by the script, not by CMake. Usage: bare_httplib_server PORT
#include <httplib.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bare_httplib_server PORT\n";
    return 2;
  }
  httplib::Server server;
  server.set_tcp_nodelay(true);
  server.Get("/help/attribute/primitive-types",
             [](const httplib::Request&, httplib::Response& res) {
               res.set_content(R"({"code":0,"data":{"primitiveTypes":["boolean"]},"msg":"ok"})",
                               "application/json; charset=utf-8");
             });
  return server.listen("127.0.0.1", std::atoi(argv[1])) ? 0 : 1;
}
