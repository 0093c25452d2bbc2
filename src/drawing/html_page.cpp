/*
 * Builds the HTML report as strings. PageHead and PageTail wrap the page. For each folder,
 * FolderHead opens a section, AppendMapSection writes each map's findings, drawing and room list,
 * and FolderTail closes the section with the verdict, the overview table and the world view.
 * WorldEntryOf condenses a map into the WorldEntry that FolderTail needs, so a caller gathers
 * these while writing the sections. All map text goes through AppendEscaped, inside a bdi element
 * when it is not ASCII; room links are built from the section anchor plus a hyphen, the same
 * prefix the drawing is given.
 */
#include "drawing/html_page.h"

#include <algorithm>
#include <unordered_map>

#include "drawing/csp_hash.h"
#include "drawing/html_text.h"
#include "drawing/page_assets.h"
#include "drawing/svg_map.h"

namespace zelvor::drawing {
namespace {

// Arrow and dead-end markers, written once at the top of the body ahead of every section and
// hidden from screen readers.
constexpr std::string_view kMarkers =
    "<svg class=\"markers\" aria-hidden=\"true\"><defs>"
    "<marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
    "markerHeight=\"7\" markerUnits=\"userSpaceOnUse\" orient=\"auto\" overflow=\"visible\">"
    "<path d=\"M0 0L10 5L0 10z\" transform=\"scale(1.4) translate(-3 -1.4)\"/>"
    "</marker>"
    "<marker id=\"dead-end\" viewBox=\"-6 -6 12 12\" markerWidth=\"12\" markerHeight=\"12\" "
    "markerUnits=\"userSpaceOnUse\"><circle r=\"5\"/></marker>"
    "</defs></svg>";

// Room ids of a map's drawing start with its section's id and a hyphen.
std::string RoomPrefix(std::string_view anchor) { return std::string(anchor) + "-"; }

std::string_view SeverityWord(Severity severity) {
  return severity == Severity::kError ? "Error" : "Warning";
}

// Removes leading blanks only; trailing ones stay.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// Map text kept apart from the page's own: bidirectional characters in a
// title, a number or a name reorder nothing round it. ASCII text holds none,
// and most map text is ASCII: it goes without the element.
void AppendIsolated(std::string& out, std::string_view text) {
  // Any byte of 0x80 or more makes the text non-ASCII: "Hall 12" is appended bare, while a name
  // with an accented letter is wrapped in bdi.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) out.append("<bdi>");
  AppendEscaped(out, text);
  if (!ascii) out.append("</bdi>");
}

// An empty title shows as Untitled wherever the page names the map.
std::string_view TitleOf(std::string_view title) {
  return title.empty() ? std::string_view("Untitled") : title;
}

void AppendFinding(std::string& out, const MapFinding& f, std::string_view anchor) {
  const bool error = f.severity == Severity::kError;
  out.append(error ? "<li class=\"error\">" : "<li class=\"warning\">");
  out.append(SeverityWord(f.severity)).append(" <span class=\"rule\">");
  out.append(Rule(f.rule).id).append("</span> line ").append(std::to_string(f.line));
  out.append(": ");
  AppendIsolated(out, Trimmed(f.message));
  // The link needs both the location text to show and the room index to build its anchor; a
  // finding with only one of them gets no link.
  if (f.location && f.room) {
    out.append(" (<a href=\"#").append(RoomAnchor(RoomPrefix(anchor), *f.room));
    out.append("\">room ");
    AppendIsolated(out, *f.location);
    out.append("</a>)");
  }
  out.append("</li>\n");
}

void AppendMapLink(std::string& out, const WorldEntry& map) {
  out.append("<a href=\"#").append(map.anchor).append("\">");
  AppendIsolated(out, TitleOf(map.title));
  out.append("</a> <span class=\"file\">(");
  AppendIsolated(out, map.fileName);
  out.append(")</span>");
}

// Each room's exits as text, for screen readers and the browser's find:
// "12 Dripping Hall: north to 13; up to 20; west to 40, leads nowhere".
void AppendRoomList(std::string& out, const MapModel& map, std::string_view anchor) {
  // The count takes a plural: "(1 room)" but "(3 rooms)".
  out.append("<details class=\"rooms\"><summary>Rooms and exits as text (");
  out.append(std::to_string(map.rooms.size()));
  out.append(map.rooms.size() == 1 ? " room)" : " rooms)");
  // Waits as text like the drawing, and is drawn with it.
  out.append("</summary><noscript><ul>\n");
  const std::string prefix = RoomPrefix(anchor);
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    const MapRoom& room = map.rooms[k];
    out.append("<li><a href=\"#").append(RoomAnchor(prefix, k)).append("\">");
    AppendIsolated(out, room.number);
    out.append("</a> <b>");
    AppendIsolated(out, room.name);
    out.append("</b>");
    if (room.exits.empty()) out.append(": no exits");
    for (std::size_t e = 0; e < room.exits.size(); ++e) {
      const MapExit& exit = room.exits[e];
      // The first exit follows ": " and each later one "; ", in the room's own order of exits.
      out.append(e == 0 ? ": " : "; ").append(DirectionWord(exit.direction)).append(" to ");
      AppendIsolated(out, exit.target);
      if (exit.kind == ExitKind::kDangling) out.append(", leads nowhere");
      if (exit.kind == ExitKind::kOneWay) out.append(", no way back");
      // An exit whose targetRoom is the room's own index leads back to that room, and it can carry
      // one of the marks above as well.
      if (exit.targetRoom == k) out.append(", its own room");
    }
    out.append("</li>\n");
  }
  out.append("</ul></noscript></details>\n");
}

// The maps, worst first: most errors, then most warnings, then page order.
void AppendOverview(std::string& out, const std::vector<WorldEntry>& world) {
  std::vector<const WorldEntry*> order;
  order.reserve(world.size());
  for (const WorldEntry& map : world) order.push_back(&map);
  // stable_sort keeps page order among ties: A (0 errors, 3 warnings), B (2, 0) and C (2, 1) come
  // out as C, B, A.
  std::stable_sort(order.begin(), order.end(), [](const WorldEntry* a, const WorldEntry* b) {
    return a->errors != b->errors ? a->errors > b->errors : a->warnings > b->warnings;
  });
  out.append(
      "<table class=\"overview\"><caption>Maps, most errors first</caption>\n<tr><th>Map</th>"
      "<th>File</th><th>Errors</th><th>Warnings</th><th>Rooms</th></tr>\n");
  for (const WorldEntry* map : order) {
    out.append("<tr><td><a href=\"#").append(map->anchor).append("\">");
    AppendIsolated(out, TitleOf(map->title));
    out.append("</a></td><td class=\"file\">");
    AppendIsolated(out, map->fileName);
    // A nonzero count gets the error or warning class; zero stays plain.
    out.append(map->errors > 0 ? "</td><td class=\"count error\">" : "</td><td class=\"count\">");
    out.append(std::to_string(map->errors));
    out.append(map->warnings > 0 ? "</td><td class=\"count warning\">"
                                 : "</td><td class=\"count\">");
    out.append(std::to_string(map->warnings));
    out.append("</td><td class=\"count\">").append(std::to_string(map->rooms));
    out.append("</td></tr>\n");
  }
  out.append("</table>\n");
}

void AppendWorld(std::string& out, const std::vector<WorldEntry>& world) {
  out.append("<h3>World</h3>\n");
  const WorldEntry* space = nullptr;
  for (const WorldEntry& map : world) {
    // Only the first space map in the list becomes the space map; any later one is neither shown
    // as the space map nor put in orbit.
    if (map.spaceMap && space == nullptr) space = &map;
  }
  // Which maps orbit each location of the space map.
  std::unordered_map<std::string_view, std::vector<const WorldEntry*>> orbiting;
  for (const WorldEntry& map : world) {
    // A map orbits the space map when its orbitMap equals the space map's title, not its file
    // name. The string_view keys point into the entries of world, which stay alive for the whole
    // call.
    if (space != nullptr && !map.spaceMap && map.orbitMap == space->title) {
      orbiting[map.orbitNumber].push_back(&map);
    }
  }
  if (space == nullptr) {
    // Without a space map the orbit table is skipped, but the list of orbits that lead nowhere is
    // still written below.
    out.append("<p>No space map (space.loc) in this folder.</p>\n");
  } else {
    out.append("<p>Space map: ");
    AppendMapLink(out, *space);
    out.append(
        "</p>\n<table class=\"world\"><tr><th>Location</th><th>Name</th>"
        "<th>Maps in orbit</th></tr>\n");
    // Rows follow the space map's rooms in their order; a location that no map orbits gets an
    // empty cell.
    for (const auto& [number, name] : space->locations) {
      out.append("<tr><td>");
      AppendIsolated(out, number);
      out.append("</td><td>");
      AppendIsolated(out, name);
      out.append("</td><td>");
      bool first = true;
      if (const auto found = orbiting.find(number); found != orbiting.end()) {
        for (const WorldEntry* map : found->second) {
          if (!first) out.append(", ");
          first = false;
          AppendMapLink(out, *map);
        }
      }
      out.append("</td></tr>\n");
    }
    out.append("</table>\n");
  }
  bool any = false;
  for (const WorldEntry& map : world) {
    if (!map.orbitLeadsNowhere) continue;
    // The heading and list open at the first map WorldEntryOf flagged, and close after the loop
    // only if one was found.
    if (!any) out.append("<p class=\"nowhere\">Orbit references that lead nowhere:</p>\n<ul>\n");
    any = true;
    out.append("<li class=\"nowhere\">");
    AppendMapLink(out, map);
    out.append(" orbits &#8216;");
    AppendIsolated(out, map.orbitMap);
    out.append("&#8217; location &#8216;");
    AppendIsolated(out, map.orbitNumber);
    out.append("&#8217;</li>\n");
  }
  if (any) out.append("</ul>\n");
}

}  // namespace

std::string PageHead() {
  // No fetch of any kind, no script or style but the page's own.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src ";
  // The policy allows only these two hashes, so PageScript and PageStyle must give here exactly
  // the text that is inlined later, or the browser blocks it.
  out.append(CspHashSource(PageScript())).append("; style-src ");
  out.append(CspHashSource(PageStyle()));
  out.append(
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n"
      "<title>Zelvor map report</title>\n<style>");
  out.append(PageStyle()).append("</style>\n</head>\n<body>\n").append(kMarkers);
  out.append(
      "\n<h1>Zelvor map report</h1>\n"
      "<div id=\"finder\" role=\"search\" hidden><label for=\"find\">Find a room by number or "
      "name, or a map:</label> <input type=\"search\" id=\"find\" autocomplete=\"off\">"
      "<ol id=\"found\" aria-live=\"polite\"></ol></div>\n"
      "<p class=\"legend\"><span>&#9650; launch location</span>"
      "<span class=\"error\">red outline: error</span>"
      "<span class=\"warning\">blue outline: warning</span>"
      "<span class=\"warning\">blue arrow: one-way exit</span>"
      "<span class=\"error\">red stub: exit to nowhere</span>"
      "<span>dashed stub: up, down, in, out (a link to where it leads)</span></p>\n");
  return out;
}

std::string PageTail() {
  std::string out = "<script>";
  out.append(PageScript()).append("</script>\n</body>\n</html>\n");
  return out;
}

void AppendMapSection(std::string& out, const MapModel& map, std::string_view anchor) {
  // data-file holds the escaped file name without bdi, since an attribute value cannot hold
  // markup.
  out.append("<section class=\"map-file\" id=\"").append(anchor).append("\" data-file=\"");
  AppendEscaped(out, map.fileName);
  out.append("\">\n<h3><span class=\"title\">");
  AppendIsolated(out, TitleOf(map.title));
  out.append("</span> <span class=\"file\">");
  AppendIsolated(out, map.fileName);
  out.append("</span></h3>\n");
  if (map.lineFeedsAlone) {
    out.append("<p class=\"line-ends\">This map's lines end in LF alone, so the game and the ");
    out.append("checker read it as one line: save it with CR line ends (and keep git from ");
    out.append("converting them with <code>*.loc -text</code> in .gitattributes).</p>\n");
  }
  if (map.findings.empty()) {
    out.append("<p>No findings.</p>\n");
  } else {
    out.append("<ul class=\"findings\">\n");
    for (const MapFinding& f : map.findings) AppendFinding(out, f, anchor);
    out.append("</ul>\n");
  }
  if (map.rooms.empty()) {
    out.append("<p>No named location to draw.</p>\n");
  } else {
    // The drawing waits as text until the script draws it (page_assets.cpp).
    std::string label = "Drawing of ";
    // The title is escaped with AppendEscaped rather than AppendIsolated, so label holds no bdi
    // element.
    AppendEscaped(label, TitleOf(map.title));
    label.append(": ").append(std::to_string(map.rooms.size())).append(" rooms");
    out.append("<div class=\"drawing\"><noscript>");
    // The drawing gets the same prefix that RoomAnchor is given for the links in the findings and
    // the room list.
    AppendMapSvg(out, map, RoomPrefix(anchor), label);
    out.append("</noscript></div>\n");
    AppendRoomList(out, map, anchor);
  }
  out.append("</section>\n");
}

WorldEntry WorldEntryOf(const MapModel& map, std::string anchor) {
  WorldEntry entry;
  entry.fileName = map.fileName;
  entry.title = map.title;
  entry.anchor = std::move(anchor);
  entry.spaceMap = map.spaceMap;
  entry.orbitMap = map.orbitMap;
  entry.orbitNumber = map.orbitNumber;
  entry.rooms = map.rooms.size();
  for (const MapFinding& f : map.findings) {
    // Either orbit rule marks the map for the world view's list of orbits that lead nowhere.
    if (f.rule == RuleId::kOrbitMapNotFound || f.rule == RuleId::kOrbitLocationNotFound) {
      entry.orbitLeadsNowhere = true;
    }
    // Each finding counts once, as an error or else as a warning.
    ++(f.severity == Severity::kError ? entry.errors : entry.warnings);
  }
  // Only a space map keeps its rooms as locations, copied into strings as number and name.
  if (map.spaceMap) {
    for (const MapRoom& room : map.rooms) {
      entry.locations.emplace_back(std::string(room.number), std::string(room.name));
    }
  }
  return entry;
}

std::string FolderHead(std::string_view workingDirectory) {
  std::string out = "<section class=\"folder\">\n<h2>Working directory: ";
  AppendIsolated(out, workingDirectory);
  out.append("</h2>\n");
  return out;
}

std::string FolderTail(std::string_view verdict, bool errors,
                       const std::vector<WorldEntry>& world) {
  std::string out = "<div class=\"summary\">\n<p class=\"verdict";
  // The verdict paragraph gets the error class when the folder had errors.
  out.append(errors ? " error\">" : "\">");
  AppendEscaped(out, verdict);
  out.append("</p>\n");
  // The overview is left out for an empty folder; the world view never is.
  if (!world.empty()) AppendOverview(out, world);
  AppendWorld(out, world);
  out.append("</div>\n</section>\n");
  return out;
}

}  // namespace zelvor::drawing
