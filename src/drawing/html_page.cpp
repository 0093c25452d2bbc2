#include "drawing/html_page.h"

#include <unordered_map>

#include "drawing/html_text.h"
#include "drawing/svg_map.h"

namespace zelvor::drawing {
namespace {

// Colours as the report shows them: errors 0xFF0000, warnings 0x0000FF.
constexpr std::string_view kStyle = R"(
body{font:14px/1.4 sans-serif;margin:1em 2em;color:#222;background:#fff}
section.folder{display:flex;flex-direction:column}
section.folder>h2{order:-2}section.folder>.summary{order:-1}
h1{font-size:1.5em}h2{font-size:1.25em;margin-top:2em}h3{font-size:1.1em;margin:1.5em 0 .3em}
.verdict{color:#400040;font-weight:bold}.file{color:#555;font-weight:normal}
.error,.nowhere{color:#FF0000}.warning{color:#0000FF}.rule{font-family:monospace}
.drawing{overflow:auto;max-height:85vh;border:1px solid #ccc;background:#fafafa}
svg.map text{font:12px sans-serif;text-anchor:middle;fill:#222}
svg.map .panel{fill:#f0f0f0;stroke:#ddd}
svg.map text.panel-label{text-anchor:start;font-weight:bold;fill:#666}
svg.map text.key{text-anchor:start;font-size:10px;fill:#444}
g[data-location] rect{fill:#fff;stroke:#333;stroke-width:1.5;rx:5px}
g.launch rect{fill:#fff3b0}
g.has-warning rect{stroke:#0000FF;stroke-width:3}
g.has-error rect{stroke:#FF0000;stroke-width:3}
g:target rect{fill:#dff}
path[data-from]{fill:none;stroke:#555;stroke-width:2}
path.routed{stroke-width:1.5}
path.level{stroke-dasharray:5 3}
path.one-way{stroke:#0000FF;marker-end:url(#arrow)}
path.dangling{stroke:#FF0000;stroke-width:3;stroke-dasharray:none;marker-end:url(#dead-end)}
.legend span{margin-right:1.5em}
table.world{border-collapse:collapse}
table.world td,table.world th{border:1px solid #ccc;padding:.2em .6em;text-align:left}
)";

constexpr std::string_view kMarkers =
    "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>"
    "<marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
    "markerHeight=\"7\" markerUnits=\"userSpaceOnUse\" orient=\"auto\" style=\"overflow:visible\">"
    "<path d=\"M0 0L10 5L0 10z\" fill=\"#0000FF\" transform=\"scale(1.4) translate(-3 -1.4)\"/>"
    "</marker>"
    "<marker id=\"dead-end\" viewBox=\"-6 -6 12 12\" markerWidth=\"12\" markerHeight=\"12\" "
    "markerUnits=\"userSpaceOnUse\"><circle r=\"5\" fill=\"#FF0000\"/></marker>"
    "</defs></svg>";

// Room ids of a map's drawing start with its section's id and a hyphen.
std::string RoomPrefix(std::string_view anchor) { return std::string(anchor) + "-"; }

std::string_view SeverityWord(Severity severity) {
  return severity == Severity::kError ? "Error" : "Warning";
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

void AppendFinding(std::string& out, const MapFinding& f, std::string_view anchor) {
  const bool error = f.severity == Severity::kError;
  out.append(error ? "<li class=\"error\">" : "<li class=\"warning\">");
  out.append(SeverityWord(f.severity)).append(" <span class=\"rule\">");
  out.append(Rule(f.rule).id).append("</span> line ").append(std::to_string(f.line));
  out.append(": ");
  AppendEscaped(out, Trimmed(f.message));
  if (f.location && f.room) {
    out.append(" (<a href=\"#").append(RoomAnchor(RoomPrefix(anchor), *f.room));
    out.append("\">room ");
    AppendEscaped(out, *f.location);
    out.append("</a>)");
  }
  out.append("</li>\n");
}

void AppendMapLink(std::string& out, const WorldEntry& map) {
  out.append("<a href=\"#").append(map.anchor).append("\">");
  AppendEscaped(out, map.title.empty() ? std::string_view("Untitled") : map.title);
  out.append("</a> <span class=\"file\">(");
  AppendEscaped(out, map.fileName);
  out.append(")</span>");
}

void AppendWorld(std::string& out, const std::vector<WorldEntry>& world) {
  out.append("<h3>World</h3>\n");
  const WorldEntry* space = nullptr;
  for (const WorldEntry& map : world) {
    if (map.spaceMap && space == nullptr) space = &map;
  }
  // Which maps orbit each location of the space map.
  std::unordered_map<std::string_view, std::vector<const WorldEntry*>> orbiting;
  for (const WorldEntry& map : world) {
    if (space != nullptr && !map.spaceMap && map.orbitMap == space->title) {
      orbiting[map.orbitNumber].push_back(&map);
    }
  }
  if (space == nullptr) {
    out.append("<p>No space map (space.loc) in this folder.</p>\n");
  } else {
    out.append("<p>Space map: ");
    AppendMapLink(out, *space);
    out.append(
        "</p>\n<table class=\"world\"><tr><th>Location</th><th>Name</th>"
        "<th>Maps in orbit</th></tr>\n");
    for (const auto& [number, name] : space->locations) {
      out.append("<tr><td>");
      AppendEscaped(out, number);
      out.append("</td><td>");
      AppendEscaped(out, name);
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
    if (!any) out.append("<p class=\"nowhere\">Orbit references that lead nowhere:</p>\n<ul>\n");
    any = true;
    out.append("<li class=\"nowhere\">");
    AppendMapLink(out, map);
    out.append(" orbits &#8216;");
    AppendEscaped(out, map.orbitMap);
    out.append("&#8217; location &#8216;");
    AppendEscaped(out, map.orbitNumber);
    out.append("&#8217;</li>\n");
  }
  if (any) out.append("</ul>\n");
}

}  // namespace

std::string PageHead() {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Zelvor map report</title>\n<style>";
  out.append(kStyle).append("</style>\n</head>\n<body>\n").append(kMarkers);
  out.append(
      "\n<h1>Zelvor map report</h1>\n<p class=\"legend\"><span>&#9650; launch location</span>"
      "<span class=\"error\">red outline: error</span>"
      "<span class=\"warning\">blue outline: warning</span>"
      "<span class=\"warning\">blue arrow: one-way exit</span>"
      "<span class=\"error\">red stub: exit to nowhere</span>"
      "<span>dashed: up, down, in, out</span></p>\n");
  return out;
}

std::string PageTail() { return "</body>\n</html>\n"; }

void AppendMapSection(std::string& out, const MapModel& map, std::string_view anchor) {
  out.append("<section class=\"map-file\" id=\"").append(anchor).append("\" data-file=\"");
  AppendEscaped(out, map.fileName);
  out.append("\">\n<h3>");
  AppendEscaped(out, map.title.empty() ? std::string_view("Untitled") : map.title);
  out.append(" <span class=\"file\">");
  AppendEscaped(out, map.fileName);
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
    out.append("<div class=\"drawing\">");
    AppendMapSvg(out, map, RoomPrefix(anchor));
    out.append("</div>\n");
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
  for (const MapFinding& f : map.findings) {
    if (f.rule == RuleId::kOrbitMapNotFound || f.rule == RuleId::kOrbitLocationNotFound) {
      entry.orbitLeadsNowhere = true;
    }
  }
  if (map.spaceMap) {
    for (const MapRoom& room : map.rooms) {
      entry.locations.emplace_back(std::string(room.number), std::string(room.name));
    }
  }
  return entry;
}

std::string FolderHead(std::string_view workingDirectory) {
  std::string out = "<section class=\"folder\">\n<h2>Working directory: ";
  AppendEscaped(out, workingDirectory);
  out.append("</h2>\n");
  return out;
}

std::string FolderTail(std::string_view verdict, bool errors,
                       const std::vector<WorldEntry>& world) {
  std::string out = "<div class=\"summary\">\n<p class=\"verdict";
  out.append(errors ? " error\">" : "\">");
  AppendEscaped(out, verdict);
  out.append("</p>\n");
  if (!world.empty()) {
    out.append("<nav><p>Maps: ");
    for (std::size_t i = 0; i < world.size(); ++i) {
      if (i > 0) out.append(" &middot; ");
      AppendMapLink(out, world[i]);
    }
    out.append("</p></nav>\n");
  }
  AppendWorld(out, world);
  out.append("</div>\n</section>\n");
  return out;
}

}  // namespace zelvor::drawing
