// A JSON-RPC harness: runs zelvor-lsp as a child process and talks to it
// over pipes the way an editor does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "lsp/protocol.h"
#include "lsp/transport.h"

namespace zelvor::test_support {

using lsp::Json;

class LspClient {
 public:
  // Generous: the machine may be loaded; a hang still ends the test.
  static constexpr std::chrono::seconds kPatience{60};

  explicit LspClient(const std::string& program);
  ~LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  void SendRaw(const std::string& bytes);
  void Send(const Json& message);
  void Notify(const std::string& method, Json params);
  // Sends a request and gives back its response; notifications that come
  // before it are kept (diagnostics()).
  Json Request(const std::string& method, Json params);
  // initialize + initialized, with the given client capabilities.
  Json Initialize(Json capabilities = Json::object());

  // The next message, or nothing when none came in time or the output ended.
  std::optional<Json> Next(std::chrono::milliseconds wait = kPatience);
  // Reads messages until done() holds for the diagnostics received so far;
  // false when the server stopped talking first.
  bool WaitFor(const std::function<bool()>& done);
  // The last diagnostics published for each URI.
  const std::map<std::string, Json>& diagnostics() const { return diagnostics_; }
  // The messages read while waiting for something else, other than
  // diagnostics.
  std::deque<Json>& others() { return others_; }

  void CloseInput();
  // Waits for the server to end: its exit status, -1 if it did not exit
  // normally in time.
  int WaitForExit();

 private:
  void Keep(const Json& message);

  pid_t pid_ = -1;
  int toServer_ = -1;
  int fromServer_ = -1;
  int nextId_ = 1000;
  lsp::MessageReader reader_;
  std::map<std::string, Json> diagnostics_;
  std::deque<Json> others_;
};

// file:// URI of a path.
std::string FileUri(const std::string& path);

}  // namespace zelvor::test_support
