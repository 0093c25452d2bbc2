// The editor features over the worlds: diagnostics, navigation, help,
// completion and code actions. Each answers one request as the protocol's
// JSON result; none changes a world.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/world.h"

namespace zelvor::lsp {

// What every feature needs besides the world: how positions count and the
// URI of a file (the editor's own URI for an open document).
struct FeatureContext {
  PositionEncoding encoding = PositionEncoding::kUtf16;
  std::function<std::string(const std::string& path)> uriOf;
  bool snippets = false;  // the client takes snippet completions
};

// A place in a world's file.
struct FilePlace {
  World& world;
  std::size_t file;
  std::size_t offset;  // byte offset in the file's decoded text
};

// The diagnostics of one file, as publishDiagnostics carries them.
Json Diagnostics(World& world, std::size_t file, const FeatureContext& context);
// The same as JSON text, written directly: a map may have tens of thousands
// of findings, and a tree of JSON objects per finding costs more than the
// check itself.
std::string DiagnosticsText(World& world, std::size_t file, const FeatureContext& context);

Json Definition(const FilePlace& place, const FeatureContext& context);
Json Hover(const FilePlace& place, const FeatureContext& context);
Json References(const FilePlace& place, bool includeDeclaration, const FeatureContext& context);
Json DocumentSymbols(World& world, std::size_t file, const FeatureContext& context);
// Every location of the worlds whose number or name holds query (any case).
Json WorkspaceSymbols(const std::vector<World*>& worlds, std::string_view query,
                      const FeatureContext& context);
Json Completion(const FilePlace& place, const FeatureContext& context);
// The code actions of the findings whose range meets [begin, end]: the fix
// engine's fixes and "Mark as deliberate"; and all safe fixes of the map.
Json CodeActions(World& world, std::size_t file, std::size_t begin, std::size_t end,
                 const FeatureContext& context);

}  // namespace zelvor::lsp
