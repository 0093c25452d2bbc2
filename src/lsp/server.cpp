#include "lsp/server.h"

#include <exception>
#include <filesystem>
#include <set>

#include "core/version.h"
#include "workdir/file_access.h"

namespace zelvor::lsp {
namespace {

constexpr int kSyncFull = 1;

// The parameters' text document URI, if there is one.
std::optional<std::string> DocumentUri(const Json& params) {
  if (!params.is_object()) return std::nullopt;
  const auto document = params.find("textDocument");
  if (document == params.end() || !document->is_object()) return std::nullopt;
  const auto uri = document->find("uri");
  if (uri == document->end() || !uri->is_string()) return std::nullopt;
  return uri->get<std::string>();
}

// A path's folder (absolute, normalised, ending with "/") and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  return {AbsoluteFolderPath(p.parent_path().string(), "/"), p.filename().string()};
}

bool Offers(const Json& list, std::string_view value) {
  if (!list.is_array()) return false;
  for (const Json& item : list) {
    if (item.is_string() && item.get<std::string>() == value) return true;
  }
  return false;
}

}  // namespace

Server::Server(Send send, WatchFolder watchFolder)
    : send_(std::move(send)), watchFolder_(std::move(watchFolder)) {
  context_.uriOf = [this](const std::string& path) { return UriOf(path); };
}

void Server::SendMessage(const Json& message) {
  // Text that is not valid UTF-8 (a Latin-1 name on disk) is replaced rather
  // than thrown over.
  send_(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Server::HandleReadFault(std::string_view why) {
  SendMessage(ErrorMessage(nullptr, ErrorCode::kParseError, why));
}

void Server::HandleMessage(std::string_view body) {
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    SendMessage(ErrorMessage(nullptr, ErrorCode::kParseError, "message is not valid JSON"));
    return;
  }
  const Json id = message.is_object() && message.contains("id") ? message["id"] : Json();
  const bool idValid = id.is_null() || id.is_string() || id.is_number_integer();
  if (!message.is_object() || !idValid ||
      (message.contains("method") && !message["method"].is_string())) {
    SendMessage(ErrorMessage(idValid ? id : Json(), ErrorCode::kInvalidRequest,
                             "not a JSON-RPC request or notification"));
    return;
  }
  if (!message.contains("method")) return;  // a response to one of our requests
  const std::string method = message["method"].get<std::string>();
  const Json params = message.contains("params") ? message["params"] : Json::object();
  const bool isRequest = message.contains("id");
  try {
    if (isRequest) {
      HandleRequest(id, method, params);
    } else {
      HandleNotification(method, params);
    }
  } catch (const std::exception& error) {
    // Parameters of the wrong shape; the server goes on.
    if (isRequest) {
      SendMessage(ErrorMessage(id, ErrorCode::kInvalidParams, error.what()));
    }
  }
}

void Server::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  if (method == "initialize") {
    initialized_ = true;
    SendMessage(ResultMessage(id, Initialize(params)));
    return;
  }
  if (!initialized_) {
    SendMessage(ErrorMessage(id, ErrorCode::kServerNotInitialized, "initialize first"));
    return;
  }
  if (shutdown_) {
    SendMessage(ErrorMessage(id, ErrorCode::kInvalidRequest, "the server is shutting down"));
    return;
  }
  if (method == "shutdown") {
    shutdown_ = true;
    SendMessage(ResultMessage(id, nullptr));
    return;
  }
  if (method == "workspace/symbol") {
    std::vector<World*> worlds;
    for (auto& [folder, world] : worlds_) worlds.push_back(world.get());
    const std::string query = params.value("query", std::string());
    SendMessage(ResultMessage(id, WorkspaceSymbols(worlds, query, context_)));
    return;
  }
  static const std::set<std::string> kDocumentRequests = {
      "textDocument/definition",     "textDocument/hover",      "textDocument/references",
      "textDocument/documentSymbol", "textDocument/completion", "textDocument/codeAction"};
  if (kDocumentRequests.count(method) == 0) {
    SendMessage(ErrorMessage(id, ErrorCode::kMethodNotFound, "unknown method " + method));
    return;
  }
  const std::optional<Target> target = TargetOf(params);
  if (!target) {
    // A file that is no map of a world we know: nothing to say about it.
    const bool listResult = method == "textDocument/documentSymbol" ||
                            method == "textDocument/completion" ||
                            method == "textDocument/codeAction";
    SendMessage(ResultMessage(id, listResult ? Json::array() : Json()));
    return;
  }
  World& world = *target->world;
  const FilePlace place{world, target->file, target->offset};
  Json result;
  if (method == "textDocument/definition") {
    result = Definition(place, context_);
  } else if (method == "textDocument/hover") {
    result = Hover(place, context_);
  } else if (method == "textDocument/references") {
    const bool declaration =
        params.contains("context") && params["context"].value("includeDeclaration", false);
    result = References(place, declaration, context_);
  } else if (method == "textDocument/documentSymbol") {
    result = DocumentSymbols(world, target->file, context_);
  } else if (method == "textDocument/completion") {
    result = Completion(place, context_);
  } else {
    const LineIndex& lines = world.Lines(target->file);
    const std::optional<Position> end =
        params.contains("range") ? PositionFrom(params["range"]["end"]) : std::nullopt;
    const std::size_t endOffset = end ? lines.ToOffset(*end, context_.encoding) : target->offset;
    result = CodeActions(world, target->file, target->offset, endOffset, context_);
  }
  SendMessage(ResultMessage(id, std::move(result)));
}

void Server::HandleNotification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "initialized") {
    Initialized();
  } else if (method == "textDocument/didOpen") {
    DidOpen(params);
  } else if (method == "textDocument/didChange") {
    DidChange(params);
  } else if (method == "textDocument/didClose") {
    DidClose(params);
  } else if (method == "workspace/didChangeWatchedFiles") {
    DidChangeWatchedFiles(params);
  }
  // Other notifications ($/cancelRequest, didSave, ...) need nothing.
}

Json Server::Initialize(const Json& params) {
  const Json capabilities =
      params.is_object() ? params.value("capabilities", Json::object()) : Json::object();
  const Json general = capabilities.value("general", Json::object());
  if (Offers(general.value("positionEncodings", Json::array()), "utf-8")) {
    context_.encoding = PositionEncoding::kUtf8;
  }
  const Json workspace = capabilities.value("workspace", Json::object());
  editorWatches_ =
      workspace.value("didChangeWatchedFiles", Json::object()).value("dynamicRegistration", false);
  context_.snippets = capabilities.value("textDocument", Json::object())
                          .value("completion", Json::object())
                          .value("completionItem", Json::object())
                          .value("snippetSupport", false);
  Json result = {
      {"capabilities",
       {{"positionEncoding", context_.encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", kSyncFull}}},
        {"definitionProvider", true},
        {"hoverProvider", true},
        {"referencesProvider", true},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", Json::array({"'", " "})}}},
        {"codeActionProvider",
         {{"codeActionKinds", Json::array({"quickfix", "source.fixAll.zelvor"})}}}}},
      {"serverInfo", {{"name", "zelvor-lsp"}, {"version", std::string(kVersion)}}}};
  return result;
}

void Server::Initialized() {
  if (!editorWatches_) return;
  const Json watchers = Json::array(
      {{{"globPattern", "**/*.[lL][oO][cC]"}}, {{"globPattern", "**/*.[lL][oO][cC].*"}}});
  const Json registration = {{"id", "zelvor-watch"},
                             {"method", "workspace/didChangeWatchedFiles"},
                             {"registerOptions", {{"watchers", watchers}}}};
  SendMessage(RequestMessage(nextRequestId_++, "client/registerCapability",
                             {{"registrations", Json::array({registration})}}));
}

World& Server::WorldOf(const std::string& folder) {
  std::unique_ptr<World>& world = worlds_[folder];
  if (!world) {
    if (!editorWatches_ && watchFolder_) watchFolder_(folder);
    world = std::make_unique<World>(folder);
    if (!world->SettingsProblem().empty()) {
      SendMessage(NotificationMessage(
          "window/showMessage", {{"type", 1}, {"message", "zelvor: " + world->SettingsProblem()}}));
    }
  }
  return *world;
}

void Server::DidOpen(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  if (!uri) return;
  const std::optional<std::string> path = PathFromUri(*uri);
  if (!path || path->empty() || path->front() != '/') return;
  Document document;
  document.path = *path;
  std::tie(document.folder, document.name) = SplitPath(*path);
  document.text = params["textDocument"].value("text", std::string());
  document.mapFile = IsLocationFileName(document.name);
  Document& stored = documents_[*uri] = std::move(document);
  if (!stored.mapFile) return;
  World& world = WorldOf(stored.folder);
  world.SetBuffer(stored.name, stored.text);
  Refresh(world);
}

void Server::DidChange(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  if (!uri) return;
  const auto it = documents_.find(*uri);
  if (it == documents_.end()) return;
  Document& document = it->second;
  for (const Json& change : params.value("contentChanges", Json::array())) {
    std::string text = change.value("text", std::string());
    if (change.contains("range")) {
      // An editor that sends ranges anyway: apply them to the text we hold.
      const LineIndex lines(document.text);
      const std::optional<Position> start = PositionFrom(change["range"]["start"]);
      const std::optional<Position> end = PositionFrom(change["range"]["end"]);
      if (!start || !end) continue;
      const std::size_t begin = lines.ToOffset(*start, context_.encoding);
      const std::size_t stop = std::max(begin, lines.ToOffset(*end, context_.encoding));
      document.text.replace(begin, stop - begin, text);
    } else {
      document.text = std::move(text);
    }
  }
  if (!document.mapFile) return;
  World& world = WorldOf(document.folder);
  world.SetBuffer(document.name, document.text);
  Refresh(world);
}

void Server::DidClose(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  if (!uri) return;
  const auto it = documents_.find(*uri);
  if (it == documents_.end()) return;
  const Document document = std::move(it->second);
  documents_.erase(it);
  if (!document.mapFile) return;
  World& world = WorldOf(document.folder);
  world.CloseBuffer(document.name);
  Refresh(world);
}

void Server::DidChangeWatchedFiles(const Json& params) {
  std::map<std::string, std::vector<std::string>> byFolder;
  for (const Json& change : params.value("changes", Json::array())) {
    const std::optional<std::string> path = PathFromUri(change.value("uri", std::string()));
    if (!path || path->empty() || path->front() != '/') continue;
    auto [folder, name] = SplitPath(*path);
    byFolder[folder].push_back(std::move(name));
  }
  for (const auto& [folder, names] : byFolder) FilesChangedOnDisk(folder, names);
}

void Server::FilesChangedOnDisk(const std::string& folder, const std::vector<std::string>& names) {
  const auto it = worlds_.find(folder);
  if (it == worlds_.end() || shutdown_) return;
  for (const std::string& name : names) {
    if (IsLocationFileName(name)) it->second->DiskChanged(name);
  }
  Refresh(*it->second);
}

std::optional<Server::Target> Server::TargetOf(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  if (!uri) return std::nullopt;
  const std::optional<std::string> path = PathFromUri(*uri);
  if (!path) return std::nullopt;
  const auto [folder, name] = SplitPath(*path);
  const auto world = worlds_.find(folder);
  if (world == worlds_.end()) return std::nullopt;
  const std::optional<std::size_t> file = world->second->IndexOf(name);
  if (!file) return std::nullopt;
  Target target{world->second.get(), *file, 0};
  std::optional<Position> position;
  if (params.contains("position")) {
    position = PositionFrom(params["position"]);
  } else if (params.contains("range")) {
    position = PositionFrom(params["range"]["start"]);
  }
  if (position) target.offset = target.world->Lines(*file).ToOffset(*position, context_.encoding);
  return target;
}

std::string Server::UriOf(const std::string& path) const {
  for (const auto& [uri, document] : documents_) {
    if (document.path == path) return uri;
  }
  return UriFromPath(path);
}

void Server::Refresh(World& world) {
  const std::vector<std::string> unreadableBefore = world.Unreadable();
  const std::vector<std::size_t> checked = world.Refresh();
  // A map the folder load cannot read is not checked: say so once, as a
  // warning, so that a clean editor never hides an unchecked map.
  if (world.Unreadable() != unreadableBefore) {
    for (const std::string& problem : world.Unreadable()) {
      SendMessage(NotificationMessage(
          "window/showMessage",
          {{"type", 2}, {"message", "zelvor: cannot read " + world.folder() + problem}}));
    }
  }
  std::map<std::string, std::string>& published = published_[world.folder()];
  // Files that are no longer part of the world lose their diagnostics.
  for (auto it = published.begin(); it != published.end();) {
    if (!world.IndexOf(it->first)) {
      SendMessage(NotificationMessage(
          "textDocument/publishDiagnostics",
          {{"uri", UriOf(world.folder() + it->first)}, {"diagnostics", Json::array()}}));
      it = published.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::size_t file : checked) {
    Json diagnostics = Diagnostics(world, file, context_);
    std::string text = diagnostics.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string& last = published[world.FileName(file)];
    if (last == text && !last.empty()) continue;
    last = std::move(text);
    SendMessage(NotificationMessage(
        "textDocument/publishDiagnostics",
        {{"uri", UriOf(world.FilePath(file))}, {"diagnostics", std::move(diagnostics)}}));
  }
}

}  // namespace zelvor::lsp
