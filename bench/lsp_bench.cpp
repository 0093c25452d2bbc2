// The language server on a large world: how soon an editor gets diagnostics.
//
//   lsp_bench FOLDER [EDITS]
//
// Drives the server in this process as an editor would (the same message
// bodies, JSON parsing included) on the world in FOLDER:
// - open: one map is opened; the time until every file's diagnostics are
//   published (the server answers synchronously, so that is when the
//   handling of didOpen returns);
// - edit: EDITS changes to that map's text that keep its title and location
//   numbers (an exit that leads nowhere, added and taken away again), each
//   timed from the didChange message to the published diagnostics; the
//   median, and the same for edits that change a location number (location
//   1 renumbered and back: every map is checked again then);
// - memory: peak resident size against the world's size on disk.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lsp/server.h"
#include "workdir/file_access.h"

namespace {

using Clock = std::chrono::steady_clock;
using zelvor::lsp::Json;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A field of /proc/self/status in kB.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return 0;
}

std::string Body(const std::string& method, Json params) {
  return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lsp_bench FOLDER [EDITS]\n");
    return 2;
  }
  const std::string folder =
      zelvor::AbsoluteFolderPath(argv[1], std::filesystem::current_path().string());
  const int edits = argc > 2 ? std::atoi(argv[2]) : 41;
  std::vector<std::string> names;
  double worldBytes = 0;
  for (const std::string& name : zelvor::ListFolder(folder).value_or(std::vector<std::string>{})) {
    if (!zelvor::IsLocationFileName(name)) continue;
    names.push_back(name);
    struct stat info {};
    if (::stat((folder + name).c_str(), &info) == 0)
      worldBytes += static_cast<double>(info.st_size);
  }
  const auto map = std::find_if(names.begin(), names.end(),
                                [](const std::string& n) { return n != "space.loc"; });
  if (map == names.end()) {
    std::fprintf(stderr, "lsp_bench: no map in %s\n", folder.c_str());
    return 2;
  }
  const std::string path = folder + *map;
  const std::string uri = zelvor::lsp::UriFromPath(path);
  const std::string text = zelvor::ReadRegularFile(path).bytes.value_or("");

  std::size_t published = 0;
  zelvor::lsp::Server server([&](const std::string& body) {
    if (body.find("publishDiagnostics") != std::string::npos) ++published;
  });
  server.HandleMessage(Json{{"jsonrpc", "2.0"},
                            {"id", 1},
                            {"method", "initialize"},
                            {"params", {{"capabilities", Json::object()}}}}
                           .dump());
  server.HandleMessage(Body("initialized", Json::object()));

  const std::string open =
      Body("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "kestrane"}, {"version", 1}, {"text", text}}}});
  const auto openStart = Clock::now();
  server.HandleMessage(open);
  server.Flush();
  const double openMs = Milliseconds(Clock::now() - openStart);
  const std::size_t openPublished = published;

  const std::size_t exits = text.find("<exits ");
  const std::size_t number = text.find("<location num='1'");
  const auto timeEdits = [&](bool renumber) {
    std::vector<double> times;
    for (int i = 0; i < edits; ++i) {
      std::string changed = text;
      if (i % 2 == 0)
        changed.insert(renumber ? number + 16 : exits + 7, renumber ? "0" : "in='0' ");
      const std::string body =
          Body("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", i + 2}}},
                                          {"contentChanges", Json::array({{{"text", changed}}})}});
      const std::size_t before = published;
      const auto start = Clock::now();
      server.HandleMessage(body);
      server.Flush();
      times.push_back(Milliseconds(Clock::now() - start));
      if (published == before) {
        std::fprintf(stderr, "lsp_bench: an edit published nothing\n");
        std::exit(1);
      }
    }
    return times;
  };
  const std::vector<double> mapEdits = timeEdits(false);
  const std::vector<double> worldEdits = timeEdits(true);

  const double sizeMb = worldBytes / 1e6;
  const double peakMb = static_cast<double>(StatusKb("VmHWM")) / 1024;
  const double limitMb = 3 * sizeMb + 50;
  std::printf("world: %zu files, %.1f MB; opened %s\n", names.size(), sizeMb, map->c_str());
  std::printf("open to diagnostics of all %zu files: %.1f ms (goal 1000 ms) -> %s\n", openPublished,
              openMs, openMs <= 1000 ? "met" : "NOT met");
  std::printf(
      "edit to diagnostics, median of %d edits within one map: %.2f ms (goal 50 ms) -> %s\n", edits,
      Median(mapEdits), Median(mapEdits) <= 50 ? "met" : "NOT met");
  std::printf(
      "edit to diagnostics, median of %d edits of a location number (whole world): %.2f ms\n",
      edits, Median(worldEdits));
  std::printf("peak memory: %.1f MB (goal at most 3 x %.1f + 50 = %.1f MB) -> %s\n", peakMb, sizeMb,
              limitMb, peakMb <= limitMb ? "met" : "NOT met");
  return 0;
}
