// Go to definition, hover, references and symbols: following exits, the
// launch value and the orbit reference to the locations they name.
#include <algorithm>
#include <cctype>

#include "lsp/features.h"

namespace zelvor::lsp {
namespace {

// LSP symbol kind for a location: a place one can go to.
constexpr int kSymbolKindLocation = 19;  // Object
// WorkspaceSymbols returns as soon as this many symbols are collected, across all worlds together.
constexpr std::size_t kMostWorkspaceSymbols = 2000;

Json LocationJson(World& world, std::size_t file, Span span, const FeatureContext& context) {
  return {{"uri", context.uriOf(world.FilePath(file))},
          {"range", RangeJson(world.Lines(file), span.begin, span.end, context.encoding)}};
}

// A location of a world's file.
struct FoundLocation {
  std::size_t file = 0;
  const MapLocation* location = nullptr;
};

// What the text at a place names, if anything.
struct Reference {
  // kOrbitMap is the title part of an orbit reference, which names whole files rather than a
  // location.
  enum class Kind { kNone, kLocation, kOrbitMap } kind = Kind::kNone;
  std::string number;              // for kLocation
  // This is the place's own file for an exit or the launch value, and every file with the orbit's
  // title for an orbit reference.
  std::vector<std::size_t> files;  // where to look for it
};

// An exit attribute is tried first, then the launch value, then the orbit value. On an orbit's
// system part or its dots, the kind stays kNone even though files are filled in.
Reference ReferenceAt(const FilePlace& place) {
  const MapOutline& outline = place.world.Outline(place.file);
  Reference reference;
  if (const MapOutline::ExitHit hit = outline.ExitAt(place.offset); hit.exit != nullptr) {
    reference.kind = Reference::Kind::kLocation;
    reference.number = hit.exit->target;
    reference.files = {place.file};
    return reference;
  }
  if (outline.launch() && outline.launch()->value.Holds(place.offset)) {
    reference.kind = Reference::Kind::kLocation;
    reference.number = outline.launch()->text;
    reference.files = {place.file};
    return reference;
  }
  if (outline.orbit() && outline.orbit()->value.Holds(place.offset)) {
    const OrbitParts parts = SplitOrbit(*outline.orbit());
    // Both guards reject empty parts: a missing part leaves its span at {0,0}, which would
    // otherwise hold offset 0.
    if (!parts.number.empty() && parts.numberSpan.Holds(place.offset)) {
      reference.kind = Reference::Kind::kLocation;
      reference.number = std::string(parts.number);
    } else if (parts.titleSpan.Holds(place.offset) && parts.titleSpan.end > parts.titleSpan.begin) {
      reference.kind = Reference::Kind::kOrbitMap;
    }
    reference.files = place.world.FilesTitled(parts.title);
  }
  return reference;
}

// Resolve yields at most one location per file: the last one with that number. Files that lack the
// number are skipped, and every kind except kLocation gives nothing.
std::vector<FoundLocation> Resolve(World& world, const Reference& reference) {
  std::vector<FoundLocation> found;
  if (reference.kind != Reference::Kind::kLocation) return found;
  for (const std::size_t file : reference.files) {
    if (const MapLocation* location = world.Outline(file).Find(reference.number)) {
      found.push_back({file, location});
    }
  }
  return found;
}

// Map text as Markdown shows it literally: the marks that start emphasis,
// links, code, HTML, headings and lists escaped (a name like "*Deck* [1]"
// or "<b>" stays as written), and the "." or ")" of a leading number.
std::string Escaped(std::string_view text) {
  // A '.' or ')' is escaped only while every earlier character is a digit, so "12. Deck" becomes
  // "12\. Deck" while later dots stay as written. A leading '.' is escaped too.
  constexpr std::string_view kMarks = "\\`*_[]<>#|~!{}-+";
  std::string out;
  out.reserve(text.size());
  bool leadingDigits = true;
  for (const char c : text) {
    const bool listNumber = leadingDigits && (c == '.' || c == ')');
    if (kMarks.find(c) != std::string_view::npos || listNumber) out.push_back('\\');
    leadingDigits = leadingDigits && c >= '0' && c <= '9';
    out.push_back(c);
  }
  return out;
}

// As Markdown.
std::string LocationTitle(const MapLocation& location) {
  std::string title = "Location " + Escaped(location.number);
  if (!location.name.empty()) title += ": " + Escaped(location.name);
  return title;
}

// Every exit of the file that leads to number.
std::vector<std::pair<const MapLocation*, const ExitLink*>> ExitsInto(const MapOutline& outline,
                                                                      std::string_view number) {
  // Only the given file's exits are searched, by exact target text, in location order and then in
  // the order each line writes its exits.
  std::vector<std::pair<const MapLocation*, const ExitLink*>> exits;
  for (const MapLocation& from : outline.locations()) {
    for (const ExitLink& exit : from.exits) {
      if (exit.target == number) exits.emplace_back(&from, &exit);
    }
  }
  return exits;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

Json MarkdownHover(const std::string& text) {
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

}  // namespace

// An orbit title gives the header line of each file with that title; a location gives its start
// line. The result is null for none, the bare object for one, and an array for more.
Json Definition(const FilePlace& place, const FeatureContext& context) {
  const Reference reference = ReferenceAt(place);
  Json locations = Json::array();
  if (reference.kind == Reference::Kind::kOrbitMap) {
    for (const std::size_t file : reference.files) {
      if (const std::optional<Span> header = place.world.Outline(file).headerLine()) {
        locations.push_back(LocationJson(place.world, file, *header, context));
      }
    }
  }
  for (const FoundLocation& found : Resolve(place.world, reference)) {
    locations.push_back(LocationJson(place.world, found.file, found.location->startLine, context));
  }
  if (locations.empty()) return nullptr;
  if (locations.size() == 1) return locations[0];
  return locations;
}

// On a reference, the hover shows the first resolved location, its first description and its file,
// or "No location". Otherwise the place must be on a location's start line, which gets its exits
// and the exits leading into it from this file.
Json Hover(const FilePlace& place, const FeatureContext& context) {
  (void)context;
  World& world = place.world;
  const Reference reference = ReferenceAt(place);
  if (reference.kind == Reference::Kind::kLocation) {
    const std::vector<FoundLocation> found = Resolve(world, reference);
    if (found.empty()) return MarkdownHover("No location " + Escaped(reference.number));
    const MapLocation& location = *found.front().location;
    std::string text = "**" + LocationTitle(location) + "**";
    if (!location.firstDesc.empty()) text += "\n\n" + Escaped(location.firstDesc);
    text += "\n\n*" + Escaped(world.FileName(found.front().file)) + "*";
    return MarkdownHover(text);
  }
  const MapOutline& outline = world.Outline(place.file);
  const MapLocation* location = outline.StartingAt(place.offset);
  if (location == nullptr) return nullptr;
  std::string text = "**" + LocationTitle(*location) + "**\n\nExits: ";
  if (location->exits.empty()) text += "none";
  // Target names are looked up in this file only, as the last location of that number.
  for (std::size_t i = 0; i < location->exits.size(); ++i) {
    const ExitLink& exit = location->exits[i];
    const MapLocation* target = outline.Find(exit.target);
    if (i > 0) text += ", ";
    text += std::string(DirectionWord(exit.direction)) + " to " + Escaped(exit.target);
    if (target != nullptr && !target->name.empty()) text += " (" + Escaped(target->name) + ")";
  }
  text += "\n\nLed into from: ";
  const auto into = ExitsInto(outline, location->number);
  if (into.empty()) text += "nowhere";
  for (std::size_t i = 0; i < into.size(); ++i) {
    if (i > 0) text += ", ";
    text += Escaped(into[i].first->number);
    if (!into[i].first->name.empty()) text += " (" + Escaped(into[i].first->name) + ")";
    text += " by its " + std::string(DirectionWord(into[i].second->direction)) + " exit";
  }
  return MarkdownHover(text);
}

// Works only from a location's start line. It gathers the number itself, this file's exits and
// launch value that name it, and the orbit references in this world whose title matches this
// file's title.
Json References(const FilePlace& place, bool includeDeclaration, const FeatureContext& context) {
  World& world = place.world;
  const MapOutline& outline = world.Outline(place.file);
  const MapLocation* location = outline.StartingAt(place.offset);
  if (location == nullptr) return nullptr;
  Json references = Json::array();
  if (includeDeclaration) {
    references.push_back(LocationJson(world, place.file, location->numberValue, context));
  }
  for (const auto& [from, exit] : ExitsInto(outline, location->number)) {
    references.push_back(LocationJson(world, place.file, exit->value, context));
  }
  if (outline.launch() && outline.launch()->text == location->number) {
    references.push_back(LocationJson(world, place.file, outline.launch()->value, context));
  }
  // Maps that orbit this location.
  for (std::size_t file = 0; file < world.FileCount(); ++file) {
    const MapOutline& other = world.Outline(file);
    if (!other.orbit()) continue;
    const OrbitParts parts = SplitOrbit(*other.orbit());
    if (parts.title == outline.title() && parts.number == location->number) {
      references.push_back(LocationJson(world, file, parts.numberSpan, context));
    }
  }
  return references;
}

// The range is the whole block and the selection is the start line. The block begins at the start
// line and only its end grows, so the selection always lies inside the range.
Json DocumentSymbols(World& world, std::size_t file, const FeatureContext& context) {
  Json symbols = Json::array();
  const LineIndex& lines = world.Lines(file);
  for (const MapLocation& location : world.Outline(file).locations()) {
    symbols.push_back(
        {{"name", location.name.empty() ? location.number : location.number + " " + location.name},
         {"detail", location.firstDesc},
         {"kind", kSymbolKindLocation},
         {"range", RangeJson(lines, location.block.begin, location.block.end, context.encoding)},
         {"selectionRange",
          RangeJson(lines, location.startLine.begin, location.startLine.end, context.encoding)}});
  }
  return symbols;
}

// Names are matched in lower case, while numbers are searched for the lowered query. An empty
// query matches every location until the cap.
Json WorkspaceSymbols(const std::vector<World*>& worlds, std::string_view query,
                      const FeatureContext& context) {
  const std::string wanted = Lowered(query);
  Json symbols = Json::array();
  for (World* world : worlds) {
    for (std::size_t file = 0; file < world->FileCount(); ++file) {
      const MapOutline& outline = world->Outline(file);
      for (const MapLocation& location : outline.locations()) {
        if (symbols.size() >= kMostWorkspaceSymbols) return symbols;
        if (Lowered(location.name).find(wanted) == std::string::npos &&
            location.number.find(wanted) == std::string::npos) {
          continue;
        }
        symbols.push_back({{"name", location.name.empty() ? location.number
                                                          : location.number + " " + location.name},
                           {"kind", kSymbolKindLocation},
                           {"containerName", outline.title()},
                           {"location", LocationJson(*world, file, location.startLine, context)}});
      }
    }
  }
  return symbols;
}

}  // namespace zelvor::lsp
