// zelvor-lsp: the language server of the map checker, speaking the Language
// Server Protocol over standard input and output.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/version.h"
#include "lsp/disk_watch.h"
#include "lsp/server.h"
#include "lsp/transport.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: zelvor-lsp [--stdio]\n"
    "The language server of zelvor: checks the map files an editor opens, with their\n"
    "folders, and answers over standard input and output (Language Server Protocol).\n"
    "  --stdio      talk over standard input and output (the only way; accepted)\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Whether input arrives on fd within milliseconds.
bool InputWithin(int fd, int milliseconds) {
  pollfd ready = {fd, POLLIN, 0};
  return ::poll(&ready, 1, milliseconds) > 0 && ready.revents != 0;
}

void PassOn(zelvor::lsp::Server& server, const zelvor::lsp::DiskChanges& changes) {
  if (changes.overflow) server.EveryFolderChangedOnDisk();
  for (const std::string& folder : changes.reread) server.FolderChangedOnDisk(folder);
  for (const auto& [folder, names] : changes.names) server.FilesChangedOnDisk(folder, names);
}

// Reads messages until `exit` or the end of input; gives the exit status.
// Changes are checked once the input has been quiet a moment, so that a
// burst of changes is checked once, for its last version; never later than
// kMostDelay after the first change waiting.
int Serve() {
  // A folder removed while watched is looked for again this often.
  constexpr int kRetryMilliseconds = 1000;
  constexpr int kQuietMilliseconds = 20;
  constexpr auto kMostDelay = std::chrono::milliseconds(2000);
  std::optional<std::chrono::steady_clock::time_point> waitingSince;
  bool outputLost = false;
  zelvor::lsp::DiskWatch disk;
  zelvor::lsp::Server server(
      [&](const std::string& body) {
        if (!outputLost) outputLost = !WriteAll(zelvor::lsp::FrameMessage(body));
      },
      &disk);
  zelvor::lsp::MessageReader reader;
  char buffer[1 << 16];
  while (!server.Exited() && !outputLost) {
    if (server.HasPendingWork()) {
      const auto now = std::chrono::steady_clock::now();
      if (!waitingSince) waitingSince = now;
      if (now - *waitingSince >= kMostDelay || !InputWithin(STDIN_FILENO, kQuietMilliseconds)) {
        server.Flush();
        waitingSince.reset();
      }
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {disk.fd(), POLLIN, 0}};
    const int ready =
        ::poll(fds, disk.fd() >= 0 ? 2 : 1, disk.HasLostFolders() ? kRetryMilliseconds : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (disk.HasLostFolders()) {
      for (const std::string& folder : disk.RetryLost()) server.FolderChangedOnDisk(folder);
    }
    if (disk.fd() >= 0 && (fds[1].revents & POLLIN) != 0) PassOn(server, disk.ReadChanges());
    if (fds[0].revents == 0) continue;
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the editor has gone
    reader.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    for (;;) {
      zelvor::lsp::MessageReader::Result result = reader.Next();
      using Kind = zelvor::lsp::MessageReader::Result::Kind;
      if (result.kind == Kind::kNeedMore) break;
      if (result.kind == Kind::kMessage) {
        server.HandleMessage(result.body);
        if (server.Exited()) break;
      } else {
        std::fprintf(stderr, "zelvor-lsp: %s\n", result.error.c_str());
        server.HandleReadFault(result.error, result.kind == Kind::kTooLarge);
      }
    }
  }
  return server.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--stdio") continue;
    if (arg == "--help" || arg == "-h") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("zelvor-lsp %.*s\n", static_cast<int>(zelvor::kVersion.size()),
                  zelvor::kVersion.data());
      return 0;
    }
    std::fprintf(stderr, "zelvor-lsp: unknown option '%s'\n", argv[i]);
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    return 2;
  }
  // A client that dies must not take the server with it mid-write.
  ::signal(SIGPIPE, SIG_IGN);
  return Serve();
}
