/*
 * Implements the robustness helpers on top of the shared test support. CheckFolder drives a
 * Checker in the same process, FolderLoad then TestCommand, and returns what a RecordingView
 * caught. RunCheck runs the zelvor-check program. RunUnprivileged forks a child, runs the body
 * there and sends its string back through a pipe.
 */
#include "support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zelvor::test_support {

std::string ExampleFile(std::string_view world, std::string_view name) {
  return ReadFile(std::string(ZELVOR_SOURCE_DIR) + "/examples/" + std::string(world) + "/" +
                  std::string(name));
}

CheckedFolder CheckFolder(const std::string& folder) {
  RecordingView view;
  // An empty environment, so no preferences folder is read or written during the load.
  Checker checker(view, CheckerEnvironment{});
  checker.FolderLoad(folder);
  checker.TestCommand();
  return {checker.LocationFileName, view.text, checker.errors};
}

ProcessResult RunCheck(const std::vector<std::string>& args) {
  return Run(ZelvorCheckPath(), args);
}

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // As root every permission check passes, so the child drops to the fixed ids. Groups go first,
    // then the gid, then the uid, because after setuid the process may no longer change the
    // others. Exit code 3 marks a failed drop.
    if (::geteuid() == 0) {
      constexpr gid_t kNobodyGroup = 65534;
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(3);
      }
    }
    // The result only counts if every byte reaches the pipe; a failed write exits with 4. _exit
    // skips the parent's atexit handlers and stdio flushes in the copied process.
    const std::string result = body();
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
      if (n <= 0) ::_exit(4);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // The parent has closed its write end, so read sees end of file once the child exits.
  std::string result;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A signal, a failed drop or write, or any nonzero exit gives nullopt, never a partial string.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}

}  // namespace zelvor::test_support
