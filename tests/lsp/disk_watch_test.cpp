// The folder watch and the server's side of it, in this process: events
// lost in a queue overflow, a folder removed and made again, a world let go
// with its last open map, and a burst of changes checked once.
#include "lsp/disk_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lsp/server.h"
#include "lsp_worlds.h"
#include "support/temp_world.h"

namespace zelvor::lsp {
namespace {

using test_support::JoinLines;
using test_support::TempWorld;

TEST(DiskWatchTest, ReportsNamesOverflowAndAFolderThatComesBack) {
  TempWorld parent;
  const std::string folder = parent.MakeFolder("w") + "/";
  DiskWatch watch;
  ASSERT_GE(watch.fd(), 0);
  watch.Watch(folder);
  test_support::WriteFile(folder + "a.loc", "x");
  const DiskChanges written = watch.ReadChanges();
  EXPECT_FALSE(written.overflow);
  ASSERT_EQ(written.names.count(folder), 1u);
  EXPECT_EQ(written.names.at(folder), (std::vector<std::string>{"a.loc"}));

  // More events than the kernel queues (16384 by default): lost, and said so.
  for (int i = 0; i < 9000; ++i) test_support::WriteFile(folder + std::to_string(i), "");
  EXPECT_TRUE(watch.ReadChanges().overflow);

  // Removed: read again, then looked for until a folder is there again.
  std::filesystem::remove_all(folder);
  const DiskChanges removed = watch.ReadChanges();
  EXPECT_EQ(removed.reread, (std::vector<std::string>{folder}));
  EXPECT_TRUE(watch.HasLostFolders());
  EXPECT_TRUE(watch.RetryLost().empty());
  parent.MakeFolder("w");
  EXPECT_EQ(watch.RetryLost(), (std::vector<std::string>{folder}));
  EXPECT_FALSE(watch.HasLostFolders());
  test_support::WriteFile(folder + "b.loc", "x");
  EXPECT_EQ(watch.ReadChanges().names.at(folder), (std::vector<std::string>{"b.loc"}));

  // Let go: no more events from it.
  watch.Unwatch(folder);
  test_support::WriteFile(folder + "c.loc", "x");
  EXPECT_TRUE(watch.ReadChanges().names.empty());
}

// A server in this process with what it sends kept; Flush runs when the
// test says, as the main loop runs it once no input is waiting.
class InProcessServer {
 public:
  InProcessServer()
      : server_([this](const std::string& body) { sent_.push_back(Json::parse(body)); }) {
    Handle({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", Json::object()}});
    Handle({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", Json::object()}});
  }
  void Handle(const Json& message) { server_.HandleMessage(message.dump()); }
  void Notify(const std::string& method, Json params) {
    Handle({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
  }
  Server& server() { return server_; }
  // The diagnostics notifications sent since the last call.
  std::vector<Json> TakePublished() {
    std::vector<Json> published;
    for (const Json& message : sent_) {
      if (message.value("method", "") == "textDocument/publishDiagnostics") {
        published.push_back(message["params"]);
      }
    }
    sent_.clear();
    return published;
  }

 private:
  std::vector<Json> sent_;
  Server server_;
};

Json Open(const std::string& path, const std::string& text) {
  return {
      {"textDocument",
       {{"uri", UriFromPath(path)}, {"languageId", "kestrane"}, {"version", 1}, {"text", text}}}};
}

TEST(ServerFlushTest, ABurstOfChangesIsCheckedOnceForItsLastVersion) {
  TempWorld world;
  const std::string map = world.Write("pellmoor.loc", JoinLines(test_support::kPellmoor));
  InProcessServer editor;
  editor.Notify("textDocument/didOpen", Open(map, JoinLines(test_support::kPellmoor)));
  editor.server().Flush();
  ASSERT_EQ(editor.TakePublished().size(), 1u);
  // 200 one-character edits, then one that removes them all.
  const Json here = {{"line", 3}, {"character", 0}};
  const Json change = {{"range", {{"start", here}, {"end", here}}}, {"text", "x"}};
  for (int version = 2; version <= 201; ++version) {
    editor.Notify("textDocument/didChange",
                  {{"textDocument", {{"uri", UriFromPath(map)}, {"version", version}}},
                   {"contentChanges", Json::array({change})}});
  }
  EXPECT_TRUE(editor.TakePublished().empty());
  editor.server().Flush();
  const std::vector<Json> published = editor.TakePublished();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["version"], 201);
}

TEST(ServerFlushTest, AWorldIsLetGoWithItsLastOpenMapAndReadAgainWhenEventsWereLost) {
  TempWorld first;
  TempWorld second;
  const std::string a = first.Write("pellmoor.loc", JoinLines(test_support::kPellmoor));
  const std::string b = second.Write("pellmoor.loc", JoinLines(test_support::kPellmoor));
  InProcessServer editor;
  editor.Notify("textDocument/didOpen", Open(a, JoinLines(test_support::kPellmoor)));
  editor.Notify("textDocument/didOpen", Open(b, JoinLines(test_support::kPellmoor)));
  editor.server().Flush();
  EXPECT_EQ(editor.server().WorldFolders(),
            (std::vector<std::string>{std::min(first.path(), second.path()),
                                      std::max(first.path(), second.path())}));

  // A map written behind the server's back while events were lost.
  first.Write("tarn.loc", JoinLines({"<?xml ?>", "<kestrane-map title='ab'>", "</kestrane-map>"}));
  editor.TakePublished();
  editor.server().EveryFolderChangedOnDisk();
  editor.server().Flush();
  const std::vector<Json> reread = editor.TakePublished();
  EXPECT_TRUE(std::any_of(reread.begin(), reread.end(), [&](const Json& p) {
    return p["uri"] == UriFromPath(first / "tarn.loc") && !p["diagnostics"].empty();
  }));

  // Closing the first world's map lets it go: its diagnostics are withdrawn.
  editor.Notify("textDocument/didClose", {{"textDocument", {{"uri", UriFromPath(a)}}}});
  editor.server().Flush();
  EXPECT_EQ(editor.server().WorldFolders(), (std::vector<std::string>{second.path()}));
  const std::vector<Json> withdrawn = editor.TakePublished();
  EXPECT_EQ(withdrawn.size(), 2u);
  for (const Json& p : withdrawn) EXPECT_TRUE(p["diagnostics"].empty()) << p;
}

}  // namespace
}  // namespace zelvor::lsp
