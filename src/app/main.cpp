// zelvor: the desktop window of the checker.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "app/main_win.h"

int main(int argc, char** argv) {
  // --help, --version and usage errors are answered before the toolkit
  // looks for a display.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<zelvor::CommandLineAnswer> answer = zelvor::AnswerCommandLine(args)) {
    if (std::fputs(answer->out.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      std::fprintf(stderr, "zelvor: cannot write the output: %s\n", std::strerror(errno));
      return 2;
    }
    std::fputs(answer->err.c_str(), stderr);
    return answer->status;
  }
  zelvor::App app(argc, argv);
  zelvor::MainWin window;
  window.show();
  return zelvor::App::exec();
}
