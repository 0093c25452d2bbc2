// The language server as an editor meets it, over pipes, on worlds that
// used to hurt it:
//
//   lsp_sturdy_bench ZELVOR_LSP ZELVOR_CHECK [WORKDIR]
//
// - a 3 MB map with 30,000 one-way exits: the time from didOpen to its
//   diagnostics against zelvor-check's time for the same folder (goal: at
//   most 10 times);
// - 2,000 quick range edits of that map sent as fast as the pipe takes
//   them: the time from the last one sent to the diagnostics of its version
//   (goal: within 3 s);
// - three worlds of about 20 MB, a map of each opened and then closed: the
//   server's resident memory with one world, with three, and after closing
//   them all (goal: back to about one world).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/transport.h"

namespace {

using Clock = std::chrono::steady_clock;
using zelvor::lsp::Json;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A map of rooms locations, each with one exit north to the next and none
// back: a one-way warning for every room.
std::string OneWayMap(const std::string& title, int rooms) {
  std::string text =
      "<?xml ?>\r<kestrane-map title='" + title + "' from='1' to='Sol.Sol Space.42'>\r";
  for (int i = 1; i <= rooms; ++i) {
    const std::string n = std::to_string(i);
    text += "<location num='" + n + "'>\r<name>Room " + n +
            "</name>\r<desc>A plain room with nothing in it at all.</desc>\r<exits n='" +
            std::to_string(i + 1) + "'/>\r</location>\r";
  }
  return text + "</kestrane-map>\r";
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void MakeWorld(const std::string& folder, int maps, int rooms) {
  std::filesystem::create_directories(folder);
  Write(folder + "/space.loc",
        "<?xml ?>\r<kestrane-map title='Sol Space'>\r<location num='42'>\r<name>High "
        "Orbit</name>\r</location>\r</kestrane-map>\r");
  for (int m = 0; m < maps; ++m) {
    Write(folder + "/map" + std::to_string(m) + ".loc",
          OneWayMap("Map number " + std::to_string(m), rooms));
  }
}

// zelvor-lsp as a child process; what it sends is read on a thread of its
// own so that writing a burst never blocks on a full pipe.
class Server {
 public:
  explicit Server(const std::string& program) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::exit(2);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
    reader_ = std::thread([this] { Read(); });
  }
  ~Server() {
    Send({{"jsonrpc", "2.0"}, {"id", 999999}, {"method", "shutdown"}});
    Send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    ::close(to_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reader_.join();
    ::close(from_);
  }
  void Send(const Json& message) {
    const std::string framed = zelvor::lsp::FrameMessage(message.dump());
    for (std::size_t at = 0; at < framed.size();) {
      const ssize_t n = ::write(to_, framed.data() + at, framed.size() - at);
      if (n <= 0) std::exit(2);
      at += static_cast<std::size_t>(n);
    }
  }
  // Waits until done holds for a message received (checked on each new one).
  bool WaitFor(const std::function<bool(const Json&)>& done, double seconds = 600) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::size_t seen = 0;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      for (; seen < received_.size(); ++seen) {
        if (done(received_[seen])) {
          received_.clear();
          return true;
        }
      }
      if (ended_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
    }
  }
  long ResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
  }

 private:
  void Read() {
    zelvor::lsp::MessageReader reader;
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = ::read(from_, buffer.data(), buffer.size());
      if (n <= 0) break;
      reader.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
      for (auto r = reader.Next(); r.kind != decltype(r)::Kind::kNeedMore; r = reader.Next()) {
        if (r.kind != decltype(r)::Kind::kMessage) continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(Json::parse(r.body));
        changed_.notify_all();
      }
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Json> received_;
  bool ended_ = false;
};

Json Notification(const std::string& method, Json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

void Initialize(Server& server) {
  server.Send({{"jsonrpc", "2.0"},
               {"id", 1},
               {"method", "initialize"},
               {"params", {{"capabilities", Json::object()}}}});
  server.WaitFor([](const Json& m) { return m.value("id", 0) == 1; });
  server.Send(Notification("initialized", Json::object()));
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Json OpenParams(const std::string& path) {
  return {{"textDocument",
           {{"uri", zelvor::lsp::UriFromPath(path)},
            {"languageId", "kestrane"},
            {"version", 1},
            {"text", ReadAll(path)}}}};
}

// Whether m publishes diagnostics for uri (of the given version, if any).
bool Publishes(const Json& m, const std::string& uri, int version = -1) {
  if (m.value("method", "") != "textDocument/publishDiagnostics") return false;
  const Json& params = m["params"];
  return params["uri"] == uri && (version < 0 || params.value("version", -1) == version);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lsp_sturdy_bench ZELVOR_LSP ZELVOR_CHECK [WORKDIR]\n");
    return 2;
  }
  const std::string lsp = argv[1];
  const std::string check = argv[2];
  const std::string work =
      argc > 3 ? argv[3] : (std::filesystem::temp_directory_path() / "zelvor-sturdy").string();
  std::filesystem::remove_all(work);

  // One 3 MB map of 30,000 one-way exits.
  const std::string big = work + "/big";
  MakeWorld(big, 1, 30000);
  const std::string map = big + "/map0.loc";
  const std::string uri = zelvor::lsp::UriFromPath(map);
  const auto checkStart = Clock::now();
  if (std::system((check + " " + big + " > /dev/null").c_str()) == -1) return 2;
  const double checkSeconds = Seconds(Clock::now() - checkStart);
  double openSeconds = 0;
  double burstSeconds = 0;
  int burstChecks = 0;
  {
    Server server(lsp);
    Initialize(server);
    const Json open = Notification("textDocument/didOpen", OpenParams(map));
    const auto start = Clock::now();
    server.Send(open);
    if (!server.WaitFor([&](const Json& m) { return Publishes(m, uri); })) return 1;
    openSeconds = Seconds(Clock::now() - start);

    // 2,000 one-character edits in the first description line, as typed.
    constexpr int kEdits = 2000;
    for (int i = 0; i < kEdits; ++i) {
      const Json at = {{"line", 4}, {"character", 6 + i}};
      server.Send(Notification(
          "textDocument/didChange",
          {{"textDocument", {{"uri", uri}, {"version", i + 2}}},
           {"contentChanges",
            Json::array({{{"range", {{"start", at}, {"end", at}}}, {"text", "z"}}})}}));
    }
    const auto sent = Clock::now();
    if (!server.WaitFor([&](const Json& m) {
          if (Publishes(m, uri)) ++burstChecks;
          return Publishes(m, uri, kEdits + 1);
        })) {
      return 1;
    }
    burstSeconds = Seconds(Clock::now() - sent);
  }

  // Three worlds of about 20 MB: opened one by one, then all closed.
  long oneWorldKb = 0;
  long threeWorldsKb = 0;
  long closedKb = 0;
  {
    Server server(lsp);
    Initialize(server);
    std::vector<std::string> maps;
    for (int w = 0; w < 3; ++w) {
      const std::string folder = work + "/world" + std::to_string(w);
      MakeWorld(folder, 6, 30000);
      maps.push_back(folder + "/map0.loc");
      const std::string worldUri = zelvor::lsp::UriFromPath(maps.back());
      server.Send(Notification("textDocument/didOpen", OpenParams(maps.back())));
      if (!server.WaitFor([&](const Json& m) { return Publishes(m, worldUri); })) return 1;
      if (w == 0) oneWorldKb = server.ResidentKb();
    }
    threeWorldsKb = server.ResidentKb();
    for (const std::string& path : maps) {
      server.Send(Notification("textDocument/didClose",
                               {{"textDocument", {{"uri", zelvor::lsp::UriFromPath(path)}}}}));
    }
    server.Send({{"jsonrpc", "2.0"},
                 {"id", 7},
                 {"method", "workspace/symbol"},
                 {"params", {{"query", "Room"}}}});
    Json symbols;
    server.WaitFor([&](const Json& m) {
      if (m.value("id", 0) != 7) return false;
      symbols = m["result"];
      return true;
    });
    closedKb = server.ResidentKb();
    if (!symbols.empty())
      std::printf("workspace/symbol still finds %zu rooms after closing\n", symbols.size());
  }
  std::filesystem::remove_all(work);

  const double ratio = openSeconds / checkSeconds;
  std::printf(
      "3 MB map, 30,000 one-way exits: zelvor-check %.2f s, diagnostics after didOpen %.2f s: "
      "%.1fx (goal at most 10x) -> %s\n",
      checkSeconds, openSeconds, ratio, ratio <= 10 ? "met" : "NOT met");
  std::printf(
      "2,000 quick edits: the last answered %.2f s after it was sent (goal 3 s), the map "
      "checked %d times -> %s\n",
      burstSeconds, burstChecks, burstSeconds <= 3 ? "met" : "NOT met");
  std::printf(
      "memory: one 20 MB world %.0f MB, three %.0f MB, all closed %.0f MB "
      "(goal: about one world) -> %s\n",
      static_cast<double>(oneWorldKb) / 1024, static_cast<double>(threeWorldsKb) / 1024,
      static_cast<double>(closedKb) / 1024, closedKb <= oneWorldKb ? "met" : "NOT met");
  return 0;
}
