// Maps and names written to drive a terminal: escape sequences and line
// feeds in a map title, a location number, a file name and the folder name.
// Whenever output goes to a terminal or in colour, none of their control
// bytes reaches it and no line can be forged; into a pipe without colour the
// report keeps its bytes.
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

extern char** environ;

namespace zelvor::test_support {
namespace {

constexpr std::string_view kForgedVerdict = "      No errors in these files";

// A world whose map brings control characters everywhere it can, and a
// second map, valid UTF-8, the bidirectional controls U+2066 and U+202E
// that reorder a line; it has errors, so an honest report never says it has
// none.
struct HostileWorld {
  TempWorld base;
  std::string folder = base / "w\x1b[2J\n      No errors in these files\n";
  HostileWorld() {
    ::mkdir(folder.c_str(), 0755);
    WriteFile(folder + "/e\x1b[8m.loc",
              MapText({"<?xml ?>",
                       "<kestrane-map title='\x1b]0;pwned\x07\x1b[2J\n" +
                           std::string(kForgedVerdict) + "\n'>",
                       "<location num='1\x1b[8m\x9b'>", "<name>Hut</name>", "<exits n='9'/>",
                       "</location>", "</kestrane-map>"}));
    WriteFile(folder + "/f.loc", MapText({"<?xml ?>", "<kestrane-map title='\xE2\x81\xA6Tarn'>",
                                          "<location num='2\xE2\x80\xAE'>", "<name>Hut</name>",
                                          "<exits n='9'/>", "</location>", "</kestrane-map>"}));
  }
};

// Runs zelvor-check with its standard output and error on a terminal (a
// pseudo-terminal in raw mode, so that line feeds arrive as written).
ProcessResult RunOnTerminal(const std::vector<std::string>& args) {
  int master = -1;
  int slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, slave, 1);
  posix_spawn_file_actions_adddup2(&actions, slave, 2);
  posix_spawn_file_actions_addclose(&actions, master);
  std::vector<std::string> argStrings = {ZelvorCheckPath()};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(slave);
  ProcessResult result;
  if (spawned != 0) {
    ::close(master);
    return result;
  }
  char buffer[4096];
  ssize_t n = 0;
  // Reading the master ends with EIO once the child has closed the terminal.
  while ((n = ::read(master, buffer, sizeof buffer)) > 0) {
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// output without the colour escapes zelvor-check itself writes.
std::string WithoutOwnColours(std::string output) {
  for (const std::string_view own : {"\x1b[0m", "\x1b[1m", "\x1b[31m", "\x1b[34m", "\x1b[35m"}) {
    for (std::size_t at = output.find(own); at != std::string::npos; at = output.find(own, at)) {
      output.erase(at, own.size());
    }
  }
  return output;
}

// The control bytes (tab and the line feeds ending lines excepted) and C1
// controls, as UTF-8 or as lone bytes, left in output once its own colours
// are taken out.
std::string LeakedControls(const std::string& output) {
  std::string leaked;
  const std::string text = WithoutOwnColours(output);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    if (length > 1 && i + length <= text.size()) {
      bool sequence = true;
      for (std::size_t k = 1; k < length; ++k) {
        sequence = sequence && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      }
      if (sequence) {
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) leaked.push_back(text[i]);
        i += length - 1;
        continue;
      }
    }
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      leaked.push_back(text[i]);
    }
  }
  return leaked;
}

// The bidirectional controls left in output, as "U+XXXX" words.
std::string LeakedBidi(const std::string& output) {
  std::string leaked;
  for (const auto& [bytes, name] :
       std::vector<std::pair<std::string, std::string>>{{"\xD8\x9C", "U+061C "},
                                                        {"\xE2\x80\x8E", "U+200E "},
                                                        {"\xE2\x80\x8F", "U+200F "},
                                                        {"\xE2\x80\xAA", "U+202A "},
                                                        {"\xE2\x80\xAB", "U+202B "},
                                                        {"\xE2\x80\xAC", "U+202C "},
                                                        {"\xE2\x80\xAD", "U+202D "},
                                                        {"\xE2\x80\xAE", "U+202E "},
                                                        {"\xE2\x81\xA6", "U+2066 "},
                                                        {"\xE2\x81\xA7", "U+2067 "},
                                                        {"\xE2\x81\xA8", "U+2068 "},
                                                        {"\xE2\x81\xA9", "U+2069 "}}) {
    if (output.find(bytes) != std::string::npos) leaked += name;
  }
  return leaked;
}

bool HasForgedVerdict(const std::string& output) {
  const std::string text = WithoutOwnColours(output);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (text.substr(start, end - start) == kForgedVerdict) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

TEST(TerminalInjection, NoControlByteReachesATerminalInAnyFormat) {
  const HostileWorld world;
  struct Case {
    std::vector<std::string> args;
    bool onTerminal;
  };
  const std::vector<Case> cases = {
      {{"--color=never"}, true},
      {{"--color=always"}, false},
      {{"--color=always"}, true},
      {{"--format=gcc", "--color=never"}, true},
      {{"--format=gcc", "--color=always"}, false},
      {{"--format=github"}, true},
      {{"--format=json"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(world.folder);
    const ProcessResult run = c.onTerminal ? RunOnTerminal(args) : RunCheck(args);
    const std::string label = c.args.front() + (c.onTerminal ? " on a terminal" : " into a pipe");
    EXPECT_EQ(run.status, 1) << label;
    EXPECT_EQ(LeakedControls(run.out + run.err), "") << label;
    // The report and the names on standard error; the machine formats keep
    // their bytes.
    if (c.args.size() == 1 && c.args[0].starts_with("--color")) {
      EXPECT_EQ(LeakedBidi(run.out + run.err), "") << label;
    }
    EXPECT_FALSE(HasForgedVerdict(run.out)) << label << "\n" << run.out;
  }

  // The report says what the map holds, visibly.
  const std::string report = WithoutOwnColours(RunOnTerminal({world.folder}).out);
  EXPECT_NE(report.find(" Testing \\x1B]0;pwned\\x07\\x1B[2J\\x0A" + std::string(kForgedVerdict) +
                        "\\x0A\n      Error - "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Location 1\\x1B[8m\\xC2\\x9B has a 'north' link"), std::string::npos)
      << report;
  EXPECT_NE(report.find(" Testing \\u{2066}Tarn\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Location 2\\u{202E} has a 'north' link"), std::string::npos) << report;
}

// Into a pipe without colour the report is the report field's text, byte for
// byte, control characters and all; names on standard error are escaped.
TEST(TerminalInjection, PipeWithoutColourKeepsTheReportFieldsBytes) {
  const HostileWorld world;
  const CheckedFolder checked = CheckFolder(world.folder);
  const ProcessResult run = RunCheck({"--color=never", world.folder});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, checked.report);
  EXPECT_EQ(LeakedBidi(run.out), "U+202E U+2066 ");

  const ProcessResult missing = RunCheck({world.folder + "/gone\x1b]0;x\x07"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(LeakedControls(missing.err), "");
  EXPECT_NE(missing.err.find("gone\\x1B]0;x\\x07: "), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace zelvor::test_support
