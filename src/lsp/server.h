// The language server: answers the editor's messages about the worlds of
// the map files it opens. Transport-free: it takes message bodies and hands
// the bodies it sends to a callback, so that tests and benchmarks drive it
// directly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/disk_watch.h"
#include "lsp/document.h"
#include "lsp/features.h"
#include "lsp/params.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace zelvor::lsp {

class Server {
 public:
  using Send = std::function<void(const std::string& body)>;
  // Arrays and objects nested deeper than this refuse a message.
  static constexpr std::size_t kMostNesting = 64;

  // watch: told of a world's folder before it is first read, when the
  // editor does not report file changes, and when the world is let go; the
  // caller then calls FilesChangedOnDisk and FolderChangedOnDisk.
  explicit Server(Send send, FolderWatch* watch = nullptr);

  // One message body as it arrived (not necessarily valid JSON). Changes
  // are recorded; the worlds are checked by Flush (before any request is
  // answered), so that a burst of changes is checked once.
  void HandleMessage(std::string_view body);
  // A framing fault of the transport, answered as a parse error; shown to
  // the user too when tellUser (a message was lost).
  void HandleReadFault(std::string_view why, bool tellUser = false);
  // Checks what changed since the last call and publishes diagnostics. The
  // caller calls it when no more input is waiting.
  void Flush();
  bool HasPendingWork() const { return !pendingWorlds_.empty() || !pendingDocuments_.empty(); }

  // Whether `exit` has arrived, and the status the process should end with:
  // 0 after `shutdown`, 1 without it.
  bool Exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }

  void FilesChangedOnDisk(const std::string& folder, const std::vector<std::string>& names);
  // The folder is to be read again whole (it came back, or events were lost).
  void FolderChangedOnDisk(const std::string& folder);
  void EveryFolderChangedOnDisk();
  // The folders of the worlds now loaded (one per folder with an open map).
  std::vector<std::string> WorldFolders() const;

 private:
  struct OpenDocument {
    std::string path;
    std::string folder;  // its world's folder, ending with "/"
    std::string name;
    bool mapFile = false;  // its name passes the extension test
    std::optional<std::int64_t> version;
    std::unique_ptr<Document> document;
  };

  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, const Json& params);
  Json Initialize(const Json& params);
  void Initialized();
  void DidOpen(const Json& params);
  void DidChange(const Json& params);
  void DidClose(const Json& params);
  void DidChangeWatchedFiles(const Json& params);
  // A document request: its answer, or why its parameters are refused.
  void AnswerDocumentRequest(const Json& id, const std::string& method, const Json& params);

  // The world and file of an open or known document.
  struct Target {
    World* world = nullptr;
    std::size_t file = 0;
  };
  std::optional<Target> TargetOf(const std::string& uri);
  World& WorldOf(const std::string& folder);
  // Lets the world go when no open map of its folder is left.
  void ReleaseWorldIfUnused(const std::string& folder);
  // Checks what changed in a world and publishes every file whose
  // diagnostics changed.
  void Refresh(World& world);
  std::string UriOf(const std::string& path) const;
  std::optional<std::int64_t> VersionOf(const std::string& path) const;
  void Warn(const std::string& message);

  void SendMessage(const Json& message);

  Send send_;
  FolderWatch* watch_;
  FeatureContext context_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
  bool editorWatches_ = false;
  int nextRequestId_ = 1;
  std::map<std::string, OpenDocument> documents_;         // by URI
  std::map<std::string, std::unique_ptr<World>> worlds_;  // by folder
  // What was last published for each file of each world, by folder, then name.
  std::map<std::string, std::map<std::string, std::string>> published_;
  std::set<std::string> pendingDocuments_;  // URIs whose text changed since Flush
  std::set<std::string> pendingWorlds_;     // folders to refresh at Flush
};

}  // namespace zelvor::lsp
