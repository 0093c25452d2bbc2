/*
 * Runs a language server as a child process and talks to it over two pipes. The constructor spawns
 * the program with its standard input and output wired to the pipes. Send frames JSON onto one
 * pipe, and Next feeds bytes from the other into reader_ until a whole message parses or the wait
 * runs out. Request and WaitFor pump messages through Next; everything that is not awaited goes to
 * Keep, which stores the newest diagnostics per URI and queues the rest. The destructor closes the
 * input and kills the server only if it does not exit in time.
 */
#include "lsp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace zelvor::test_support {

LspClient::LspClient(const std::string& program) {
  int in[2];
  int out[2];
  // O_CLOEXEC keeps every pipe end out of the child except the two dup2 copies, which do not carry
  // the flag; a stray inherited write end would keep the server's input from ever reaching end of
  // file.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  toServer_ = in[1];
  fromServer_ = out[0];
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  // The server may end before reading everything we send.
  ::signal(SIGPIPE, SIG_IGN);
}

LspClient::~LspClient() {
  CloseInput();
  // WaitForExit resets pid_ when it reaps the child, so pid_ is still positive here only after a
  // timeout.
  if (pid_ > 0 && WaitForExit() == -1 && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fromServer_ >= 0) ::close(fromServer_);
}

void LspClient::SendRaw(const std::string& bytes) {
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(toServer_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the server has gone; the test sees it elsewhere
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

void LspClient::Send(const Json& message) { SendRaw(lsp::FrameMessage(message.dump())); }

void LspClient::Notify(const std::string& method, Json params) {
  Send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

Json LspClient::Request(const std::string& method, Json params) {
  const int id = nextId_++;
  Send(lsp::RequestMessage(id, method, std::move(params)));
  while (std::optional<Json> message = Next()) {
    // Only a message with this id and no method is the response; a request from the server could
    // carry the same id.
    if (message->contains("id") && (*message)["id"] == id && !message->contains("method")) {
      return *message;
    }
    Keep(*message);
  }
  // An empty Json means the server closed its output or no reply came in time.
  return Json();
}

Json LspClient::Initialize(Json capabilities) {
  Json result = Request(
      "initialize",
      {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", std::move(capabilities)}});
  Notify("initialized", Json::object());
  return result;
}

std::optional<Json> LspClient::Next(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Messages already buffered come out before any poll, so one read holding several messages
    // yields them all.
    lsp::MessageReader::Result result = reader_.Next();
    if (result.kind == lsp::MessageReader::Result::Kind::kMessage) {
      return Json::parse(result.body);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd = {fromServer_, POLLIN, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A poll result of 0 is the deadline passing with no input.
    if (ready <= 0) return std::nullopt;
    char buffer[1 << 16];
    const ssize_t n = ::read(fromServer_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 means the server closed its output.
    if (n <= 0) return std::nullopt;
    reader_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

void LspClient::Keep(const Json& message) {
  if (message.value("method", "") == "textDocument/publishDiagnostics") {
    // Each notification replaces the earlier diagnostics for that URI.
    diagnostics_[message["params"]["uri"].get<std::string>()] = message["params"]["diagnostics"];
  } else {
    others_.push_back(message);
  }
}

bool LspClient::WaitFor(const std::function<bool()>& done) {
  while (!done()) {
    const std::optional<Json> message = Next();
    if (!message) return false;
    Keep(*message);
  }
  return true;
}

void LspClient::CloseInput() {
  if (toServer_ >= 0) ::close(toServer_);
  toServer_ = -1;
}

int LspClient::WaitForExit() {
  if (pid_ <= 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Marks the child reaped so no later wait or kill targets the pid.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Polls every 20 ms until kPatience runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string FileUri(const std::string& path) { return lsp::UriFromPath(path); }

}  // namespace zelvor::test_support
