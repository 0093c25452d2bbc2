// The language server: answers the editor's messages about the worlds of
// the map files it opens. Transport-free: it takes message bodies and hands
// the bodies it sends to a callback, so that tests and benchmarks drive it
// directly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/features.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace zelvor::lsp {

class Server {
 public:
  using Send = std::function<void(const std::string& body)>;
  // Called with a world's folder before it is first read, when the editor
  // does not report file changes: the caller watches it from then on and
  // calls FilesChangedOnDisk.
  using WatchFolder = std::function<void(const std::string& folder)>;
  explicit Server(Send send, WatchFolder watchFolder = {});

  // One message body as it arrived (not necessarily valid JSON).
  void HandleMessage(std::string_view body);
  // A framing fault of the transport, answered as a parse error.
  void HandleReadFault(std::string_view why);

  // Whether `exit` has arrived, and the status the process should end with:
  // 0 after `shutdown`, 1 without it.
  bool Exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }

  void FilesChangedOnDisk(const std::string& folder, const std::vector<std::string>& names);

 private:
  struct Document {
    std::string path;
    std::string folder;  // its world's folder, ending with "/"
    std::string name;
    std::string text;
    bool mapFile = false;  // its name passes the extension test
  };

  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, const Json& params);
  Json Initialize(const Json& params);
  void Initialized();
  void DidOpen(const Json& params);
  void DidChange(const Json& params);
  void DidClose(const Json& params);
  void DidChangeWatchedFiles(const Json& params);

  // The world and file of an open or known document, with the byte offset
  // of a position in it.
  struct Target {
    World* world = nullptr;
    std::size_t file = 0;
    std::size_t offset = 0;
  };
  std::optional<Target> TargetOf(const Json& params);
  World& WorldOf(const std::string& folder);
  // Checks what changed in a world and publishes every file whose
  // diagnostics changed.
  void Refresh(World& world);
  std::string UriOf(const std::string& path) const;

  void SendMessage(const Json& message);

  Send send_;
  WatchFolder watchFolder_;
  FeatureContext context_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  bool editorWatches_ = false;
  int nextRequestId_ = 1;
  std::map<std::string, Document> documents_;             // by URI
  std::map<std::string, std::unique_ptr<World>> worlds_;  // by folder
  // What was last published for each file of each world, by folder, then name.
  std::map<std::string, std::map<std::string, std::string>> published_;
};

}  // namespace zelvor::lsp
