/*
 * Runs the language server. HandleMessage validates each JSON-RPC message and routes it to
 * HandleRequest or HandleNotification. Open documents live in documents_, keyed by URI. Opens and
 * edits of map files only mark them pending, and Flush later pushes their latest text into the
 * folder's World, created on demand by WorldOf, then refreshes each touched world and publishes
 * diagnostics that changed. Every request other than initialize needs initialize first and is
 * refused after shutdown, and each one flushes before answering. A world is released once no open
 * map file remains in its folder. Disk changes only mark worlds for the next Flush.
 */
#include "lsp/server.h"

#include <exception>
#include <filesystem>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/version.h"
#include "workdir/file_access.h"

namespace zelvor::lsp {
namespace {

// These are the protocol's values for incremental text sync and for the error and warning message
// types.
constexpr int kSyncIncremental = 2;
constexpr int kMessageError = 1;
constexpr int kMessageWarning = 2;

// A path's folder (absolute, normalised, ending with "/") and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  // Normalising makes "d/./x.loc" and "d/x.loc" share one folder key, and so one world.
  const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  return {AbsoluteFolderPath(p.parent_path().string(), "/"), p.filename().string()};
}

// True only when list is an array holding value as a string.
bool Offers(const Json* list, std::string_view value) {
  if (list == nullptr || !list->is_array()) return false;
  for (const Json& item : *list) {
    if (item.is_string() && item.get<std::string>() == value) return true;
  }
  return false;
}

// capabilities.a.b.c as a bool, false when any step is missing or mistyped.
bool Capability(const Json& capabilities, std::initializer_list<std::string_view> path) {
  // For example, {"workspace":{"didChangeWatchedFiles":{"dynamicRegistration":true}}} gives true.
  // Any step that is not an object makes Member give null, and so false.
  const Json* at = &capabilities;
  for (const std::string_view key : path) {
    at = Member(*at, key);
    if (at == nullptr) return false;
  }
  return at->is_boolean() && at->get<bool>();
}

// The line end of the file on disk, when it exists and has one.
std::optional<std::string> LineEndOnDisk(const std::string& path) {
  const FileRead read = ReadRegularFile(path);
  // A file that cannot be read gives nothing.
  return read.bytes ? FirstLineEndIn(*read.bytes) : std::nullopt;
}

}  // namespace

Server::Server(Send send, FolderWatch* watch) : send_(std::move(send)), watch_(watch) {
  // Feature code turns paths into the URIs the editor opened them under. The lambda captures this,
  // so context_ is tied to this server.
  context_.uriOf = [this](const std::string& path) { return UriOf(path); };
}

void Server::SendMessage(const Json& message) {
  // Text that is not valid UTF-8 (a Latin-1 name on disk) is replaced rather
  // than thrown over.
  send_(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Server::Warn(const std::string& message) {
  SendMessage(NotificationMessage("window/showMessage",
                                  {{"type", kMessageWarning}, {"message", "zelvor: " + message}}));
}

void Server::HandleReadFault(std::string_view why, bool tellUser) {
  // The message could not be read, so its id is unknown and the error goes out with a null id.
  SendMessage(ErrorMessage(nullptr, ErrorCode::kParseError, why));
  if (tellUser) Warn("the editor sent a message too large to read (" + std::string(why) + ")");
}

void Server::HandleMessage(std::string_view body) {
  // The depth check runs before parsing, so the recursive parse never sees deep nesting.
  if (NestsDeeperThan(body, kMostNesting)) {
    SendMessage(
        ErrorMessage(nullptr, ErrorCode::kInvalidRequest,
                     "message nests deeper than " + std::to_string(kMostNesting) + " levels"));
    return;
  }
  // With no callback and exceptions off, bad JSON gives a discarded value instead of throwing.
  const Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    SendMessage(ErrorMessage(nullptr, ErrorCode::kParseError, "message is not valid JSON"));
    return;
  }
  const Json* idMember = Member(message, "id");
  const Json id = idMember != nullptr ? *idMember : Json();
  // JSON-RPC ids are strings or integers, and null is accepted. An error about an invalid id
  // itself goes out with a null id.
  const bool idValid = id.is_null() || id.is_string() || id.is_number_integer();
  const Json* method = Member(message, "method");
  if (!message.is_object() || !idValid || (method != nullptr && !method->is_string())) {
    SendMessage(ErrorMessage(idValid ? id : Json(), ErrorCode::kInvalidRequest,
                             "not a JSON-RPC request or notification"));
    return;
  }
  // A message with no method is a response. Responses are dropped.
  if (method == nullptr) return;  // a response to one of our requests
  static const Json kNoParams = Json::object();
  const Json* paramsMember = Member(message, "params");
  // Missing params read as an empty object, so handlers' lookups find nothing instead of failing.
  const Json& params = paramsMember != nullptr ? *paramsMember : kNoParams;
  // A message counts as a request when the id member is present at all, so {"id": null, ...} is
  // answered with a null id.
  const bool isRequest = idMember != nullptr;
  // Scalar params get an error only for requests, because notifications are never answered.
  if (!params.is_object() && !params.is_array() && !params.is_null()) {
    if (isRequest) {
      SendMessage(ErrorMessage(id, ErrorCode::kInvalidParams, "params must be an object"));
    }
    return;
  }
  try {
    if (isRequest) {
      HandleRequest(id, method->get<std::string>(), params);
    } else {
      HandleNotification(method->get<std::string>(), params);
    }
  } catch (const std::exception& error) {
    // Every member is checked before use; this is the last guard.
    if (isRequest) SendMessage(ErrorMessage(id, ErrorCode::kInternalError, error.what()));
  }
}

void Server::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  if (method == "initialize") {
    // A second initialize is refused whether or not shutdown came first.
    if (initialized_) {
      SendMessage(ErrorMessage(id, ErrorCode::kInvalidRequest, "initialize was already received"));
      return;
    }
    // The flag is set before the result is built, and every later request passes the check below.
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
    // The last edits' diagnostics go out before the answer, not never.
    Flush();
    // From here on, every request is refused, and every notification except exit is dropped.
    shutdown_ = true;
    SendMessage(ResultMessage(id, nullptr));
    return;
  }
  // Answers read the latest text.
  Flush();
  if (method == "workspace/symbol") {
    const Json* query = Member(params, "query");
    if (query != nullptr && !query->is_string()) {
      SendMessage(ErrorMessage(id, ErrorCode::kInvalidParams, "query must be a string"));
      return;
    }
    // The search runs over every loaded world. A missing query searches with an empty string.
    std::vector<World*> worlds;
    for (auto& [folder, world] : worlds_) worlds.push_back(world.get());
    const std::string text = query != nullptr ? query->get<std::string>() : std::string();
    SendMessage(ResultMessage(id, WorkspaceSymbols(worlds, text, context_)));
    return;
  }
  AnswerDocumentRequest(id, method, params);
}

void Server::AnswerDocumentRequest(const Json& id, const std::string& method, const Json& params) {
  enum class Needs { kNothing, kPosition, kRange };
  // The table maps each document method to the parameters it needs. std::less<> lets find take the
  // method string directly.
  static const std::map<std::string, Needs, std::less<>> kDocumentRequests = {
      {"textDocument/definition", Needs::kPosition},
      {"textDocument/hover", Needs::kPosition},
      {"textDocument/references", Needs::kPosition},
      {"textDocument/completion", Needs::kPosition},
      {"textDocument/documentSymbol", Needs::kNothing},
      {"textDocument/codeAction", Needs::kRange}};
  const auto request = kDocumentRequests.find(method);
  if (request == kDocumentRequests.end()) {
    SendMessage(ErrorMessage(id, ErrorCode::kMethodNotFound, "unknown method " + method));
    return;
  }
  const auto refuse = [&](std::string_view why) {
    SendMessage(ErrorMessage(id, ErrorCode::kInvalidParams, why));
  };
  const std::optional<std::string> uri = DocumentUri(params);
  // Every document request needs a textDocument.uri string.
  if (!uri) return refuse("textDocument.uri must be a string");
  const std::optional<Position> position = PositionMember(params, "position");
  // Position and range are parsed for every method but required only where the table says so. A
  // malformed one is otherwise ignored.
  const std::optional<Range> range = RangeMember(params, "range");
  if (request->second == Needs::kPosition && !position) {
    return refuse("position must hold a line and a character, non-negative integers");
  }
  if (request->second == Needs::kRange && !range) {
    return refuse("range must hold a start and an end position");
  }
  // A missing or non-object context, or a missing member, reads as false. A non-boolean value
  // refuses the request whatever the method.
  const std::optional<bool> declaration =
      BoolMember(Member(params, "context") ? *Member(params, "context") : Json::object(),
                 "includeDeclaration", false);
  if (!declaration) return refuse("context.includeDeclaration must be a boolean");

  const std::optional<Target> target = TargetOf(*uri);
  // There is no target when the URI is not a file URI, its folder has no world, or the world lacks
  // that file name. Worlds are never created here.
  if (!target) {
    // A file that is no map of a world we know: nothing to say about it.
    const bool listResult = method == "textDocument/documentSymbol" ||
                            method == "textDocument/completion" ||
                            method == "textDocument/codeAction";
    // Methods whose answer is a list get [], and the others get null.
    SendMessage(ResultMessage(id, listResult ? Json::array() : Json()));
    return;
  }
  World& world = *target->world;
  const LineIndex& lines = world.Lines(target->file);
  const Position at = position ? *position : range ? range->start : Position{};
  // ToOffset clamps positions past a line or the text, so a stale position still gives an offset.
  const FilePlace place{world, target->file, lines.ToOffset(at, context_.encoding)};
  Json result;
  if (method == "textDocument/definition") {
    result = Definition(place, context_);
  } else if (method == "textDocument/hover") {
    result = Hover(place, context_);
  } else if (method == "textDocument/references") {
    result = References(place, *declaration, context_);
  } else if (method == "textDocument/documentSymbol") {
    result = DocumentSymbols(world, target->file, context_);
  } else if (method == "textDocument/completion") {
    result = Completion(place, context_);
  } else {
    const std::size_t endOffset = lines.ToOffset(range->end, context_.encoding);
    // The ends are ordered, so a range given backwards still covers the same bytes.
    result = CodeActions(world, target->file, std::min(place.offset, endOffset),
                         std::max(place.offset, endOffset), context_);
  }
  SendMessage(ResultMessage(id, std::move(result)));
}

void Server::HandleNotification(const std::string& method, const Json& params) {
  // exit is accepted in any state, even before initialize.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  // Before initialize or after shutdown, every other notification is dropped.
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
  const Json* found = Member(params, "capabilities");
  const Json capabilities = found != nullptr && found->is_object() ? *found : Json::object();
  const Json* general = Member(capabilities, "general");
  // UTF-8 positions are used only when the editor lists "utf-8" under general.positionEncodings.
  // Otherwise UTF-16 stays.
  if (Offers(general ? Member(*general, "positionEncodings") : nullptr, "utf-8")) {
    context_.encoding = PositionEncoding::kUtf8;
  }
  // This flag decides who watches map files: the editor, through the registration in Initialized,
  // or watch_, in WorldOf and ReleaseWorldIfUnused.
  editorWatches_ =
      Capability(capabilities, {"workspace", "didChangeWatchedFiles", "dynamicRegistration"});
  context_.snippets =
      Capability(capabilities, {"textDocument", "completion", "completionItem", "snippetSupport"});
  Json result = {
      {"capabilities",
       {{"positionEncoding", context_.encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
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
  // Registration is sent only when the editor can register dynamically.
  if (!editorWatches_) return;
  const Json watchers = Json::array(
      {{{"globPattern", "**/*.[lL][oO][cC]"}}, {{"globPattern", "**/*.[lL][oO][cC].*"}}});
  const Json registration = {{"id", "zelvor-watch"},
                             {"method", "workspace/didChangeWatchedFiles"},
                             {"registerOptions", {{"watchers", watchers}}}};
  // Each outgoing request takes a fresh id. The editor's response has no method and is dropped in
  // HandleMessage.
  SendMessage(RequestMessage(nextRequestId_++, "client/registerCapability",
                             {{"registrations", Json::array({registration})}}));
}

World& Server::WorldOf(const std::string& folder) {
  // operator[] inserts an empty pointer for a new folder, so the world is built on first use.
  std::unique_ptr<World>& world = worlds_[folder];
  if (!world) {
    // watch_ follows the folder only when the editor does not watch files.
    if (!editorWatches_ && watch_ != nullptr) watch_->Watch(folder);
    world = std::make_unique<World>(folder);
    // A settings problem is reported once, when the world is created, as an error.
    if (!world->SettingsProblem().empty()) {
      SendMessage(NotificationMessage(
          "window/showMessage",
          {{"type", kMessageError}, {"message", "zelvor: " + world->SettingsProblem()}}));
    }
  }
  return *world;
}

void Server::ReleaseWorldIfUnused(const std::string& folder) {
  // Only open map documents keep a world alive. Other files in the folder do not.
  for (const auto& [uri, open] : documents_) {
    if (open.mapFile && open.folder == folder) return;
  }
  const auto world = worlds_.find(folder);
  if (world == worlds_.end()) return;
  // Its files leave the editor's problem list with it.
  for (const auto& [name, text] : published_[folder]) {
    SendMessage(
        NotificationMessage("textDocument/publishDiagnostics",
                            {{"uri", UriOf(folder + name)}, {"diagnostics", Json::array()}}));
  }
  published_.erase(folder);
  // A pending refresh is dropped with the world.
  pendingWorlds_.erase(folder);
  worlds_.erase(world);
  if (!editorWatches_ && watch_ != nullptr) watch_->Unwatch(folder);
#if defined(__GLIBC__)
  // A world may be tens of megabytes: give them back to the system.
  malloc_trim(0);
#endif
}

void Server::DidOpen(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  const Json* document = Member(params, "textDocument");
  const std::optional<std::string> text =
      document != nullptr ? StringMember(*document, "text") : std::nullopt;
  // A didOpen without a uri string and a text string is ignored.
  if (!uri || !text) return;
  const std::optional<std::string> path = PathFromUri(*uri);
  // Only absolute local paths are opened.
  if (!path || path->empty() || path->front() != '/') return;
  // Reopening an open URI first closes it, dropping its buffer and perhaps its world, before the
  // new text is taken.
  if (documents_.count(*uri) != 0) DidClose(params);
  OpenDocument open;
  open.path = *path;
  std::tie(open.folder, open.name) = SplitPath(*path);
  open.mapFile = IsLocationFileName(open.name);
  const Json* version = Member(*document, "version");
  if (version != nullptr && version->is_number_integer())
    open.version = version->get<std::int64_t>();
  // Only map files get the line end found on disk.
  open.document = std::make_unique<Document>(
      *text, open.mapFile ? LineEndOnDisk(*path) : std::optional<std::string>());
  // mapFile is copied before open is moved into the map.
  const bool mapFile = open.mapFile;
  documents_[*uri] = std::move(open);
  // The world sees the text only at the next Flush, which builds the world if needed.
  if (mapFile) pendingDocuments_.insert(*uri);
}

void Server::DidChange(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  const Json* changes = Member(params, "contentChanges");
  if (!uri || changes == nullptr || !changes->is_array()) return;
  const auto it = documents_.find(*uri);
  // Changes to a URI that is not open are ignored.
  if (it == documents_.end()) return;
  OpenDocument& open = it->second;
  // The whole notification is refused when any change is malformed.
  for (const Json& change : *changes) {
    if (!StringMember(change, "text")) return;
    // A present but malformed range refuses the whole notification. A missing range means a
    // full-text change.
    if (Member(change, "range") != nullptr && !RangeMember(change, "range")) return;
  }
  for (const Json& change : *changes) {
    std::string text = *StringMember(change, "text");
    const std::optional<Range> range = RangeMember(change, "range");
    // A change without a range replaces the whole text.
    if (!range) {
      open.document->Assign(std::move(text));
    } else if (!open.document->Replace(range->start, range->end, text, context_.encoding)) {
      Warn("an edit of " + open.name +
           " cuts a character in two and was not applied; close and open the file again");
      break;
    }
  }
  const Json* document = Member(params, "textDocument");
  const Json* version = document != nullptr ? Member(*document, "version") : nullptr;
  if (version != nullptr && version->is_number_integer())
    open.version = version->get<std::int64_t>();
  if (open.mapFile) pendingDocuments_.insert(*uri);
}

void Server::DidClose(const Json& params) {
  const std::optional<std::string> uri = DocumentUri(params);
  if (!uri) return;
  const auto it = documents_.find(*uri);
  if (it == documents_.end()) return;
  // The record is moved out before the erase, so it outlives its map entry.
  const OpenDocument open = std::move(it->second);
  documents_.erase(it);
  // A pending edit of the closed document is dropped.
  pendingDocuments_.erase(*uri);
  if (!open.mapFile) return;
  if (const auto world = worlds_.find(open.folder); world != worlds_.end()) {
    // The world drops the editor's buffer for this file and is refreshed at the next Flush.
    world->second->CloseBuffer(open.name);
    pendingWorlds_.insert(open.folder);
  }
  // The world may be released here when this was its folder's last open map file.
  ReleaseWorldIfUnused(open.folder);
}

void Server::DidChangeWatchedFiles(const Json& params) {
  const Json* changes = Member(params, "changes");
  if (changes == nullptr || !changes->is_array()) return;
  // Grouping by folder marks each world once per notification.
  std::map<std::string, std::vector<std::string>> byFolder;
  for (const Json& change : *changes) {
    const std::optional<std::string> uri = StringMember(change, "uri");
    const std::optional<std::string> path = uri ? PathFromUri(*uri) : std::nullopt;
    // Changes whose URI is not an absolute file path are skipped.
    if (!path || path->empty() || path->front() != '/') continue;
    auto [folder, name] = SplitPath(*path);
    byFolder[folder].push_back(std::move(name));
  }
  for (const auto& [folder, names] : byFolder) FilesChangedOnDisk(folder, names);
}

void Server::FilesChangedOnDisk(const std::string& folder, const std::vector<std::string>& names) {
  const auto it = worlds_.find(folder);
  // A folder without a world, or any change after shutdown, is ignored, and no world is created.
  if (it == worlds_.end() || shutdown_) return;
  for (const std::string& name : names) {
    // Only map file names reach the world, yet the folder is marked pending even when none did.
    if (IsLocationFileName(name)) it->second->DiskChanged(name);
  }
  pendingWorlds_.insert(folder);
}

void Server::FolderChangedOnDisk(const std::string& folder) {
  const auto it = worlds_.find(folder);
  if (it == worlds_.end() || shutdown_) return;
  // The whole folder is reloaded, as if every file had changed.
  it->second->ReloadAll();
  pendingWorlds_.insert(folder);
}

void Server::EveryFolderChangedOnDisk() {
  // FolderChangedOnDisk never adds or erases worlds, so the loop's iterators stay valid.
  for (const auto& [folder, world] : worlds_) FolderChangedOnDisk(folder);
}

std::vector<std::string> Server::WorldFolders() const {
  std::vector<std::string> folders;
  for (const auto& [folder, world] : worlds_) folders.push_back(folder);
  return folders;
}

void Server::Flush() {
  // Only the latest text of each changed document is checked.
  for (const std::string& uri : pendingDocuments_) {
    // pendingDocuments_ holds each URI once, so a document edited many times is pushed once, with
    // its latest text.
    const auto it = documents_.find(uri);
    if (it == documents_.end() || !it->second.mapFile) continue;
    const OpenDocument& open = it->second;
    // WorldOf may create the world here, so the first Flush after a map file opens loads its
    // folder.
    WorldOf(open.folder)
        .SetBuffer(open.name, open.document->SavedText(),
                   std::string(open.document->EditorLineEnd()));
    pendingWorlds_.insert(open.folder);
  }
  pendingDocuments_.clear();
  // A moved-from set is left valid but unspecified, hence the clear after the move.
  const std::set<std::string> folders = std::move(pendingWorlds_);
  pendingWorlds_.clear();
  for (const std::string& folder : folders) {
    // Folders whose world was released in the meantime are skipped.
    if (const auto world = worlds_.find(folder); world != worlds_.end()) Refresh(*world->second);
  }
}

std::optional<Server::Target> Server::TargetOf(const std::string& uri) {
  const std::optional<std::string> path = PathFromUri(uri);
  if (!path) return std::nullopt;
  const auto [folder, name] = SplitPath(*path);
  const auto world = worlds_.find(folder);
  if (world == worlds_.end()) return std::nullopt;
  const std::optional<std::size_t> file = world->second->IndexOf(name);
  if (!file) return std::nullopt;
  return Target{world->second.get(), *file};
}

std::string Server::UriOf(const std::string& path) const {
  for (const auto& [uri, open] : documents_) {
    // The URI the editor opened a path with is preferred, so published diagnostics match its
    // spelling. Otherwise the URI is built from the path.
    if (open.path == path) return uri;
  }
  return UriFromPath(path);
}

std::optional<std::int64_t> Server::VersionOf(const std::string& path) const {
  for (const auto& [uri, open] : documents_) {
    // Only an open document has a version. Other paths give nothing.
    if (open.path == path) return open.version;
  }
  return std::nullopt;
}

void Server::Refresh(World& world) {
  // The list is copied before the refresh so it can be compared afterwards.
  const std::vector<std::string> unreadableBefore = world.Unreadable();
  const std::vector<std::size_t> checked = world.Refresh();
  // A map the folder load cannot read is not checked: say so once, as a
  // warning, so that a clean editor never hides an unchecked map.
  if (world.Unreadable() != unreadableBefore) {
    // When the list changes at all, every entry is warned about again.
    for (const std::string& problem : world.Unreadable()) {
      Warn("cannot read " + world.folder() + problem);
    }
  }
  // This maps each file name to the last text published for it: the version line plus the
  // diagnostics.
  std::map<std::string, std::string>& published = published_[world.folder()];
  // Files that are no longer part of the world lose their diagnostics.
  for (auto it = published.begin(); it != published.end();) {
    // For example, a deleted map file gets one empty list, and its entry is erased.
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
    const std::string diagnostics = DiagnosticsText(world, file, context_);
    const std::optional<std::int64_t> version = VersionOf(world.FilePath(file));
    // A new version of an open document is answered even when its
    // diagnostics stay the same: the editor learns they are current.
    std::string text = (version ? std::to_string(*version) : std::string()) + "\n" + diagnostics;
    std::string& last = published[world.FileName(file)];
    // A file whose version and diagnostics are unchanged is not sent again.
    if (last == text) continue;
    last = std::move(text);
    // Written as text: the diagnostics are JSON already.
    std::string message =
        R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
    // Dumping the URI as a JSON string escapes it, and bytes that are not valid UTF-8 are
    // replaced.
    message +=
        Json(UriOf(world.FilePath(file))).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Only open documents carry a version.
    if (version) message += ",\"version\":" + std::to_string(*version);
    message += ",\"diagnostics\":";
    message += diagnostics;
    message += "}}";
    // The message is already text, so it goes straight to send_ rather than through SendMessage.
    send_(message);
  }
}

}  // namespace zelvor::lsp
