#include "drawing/svg_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "drawing/html_text.h"
#include "drawing/layout.h"

namespace zelvor::drawing {
namespace {

// Short enough for a box of the layout's width at the page's font size.
constexpr std::size_t kNameCharacters = 17;
constexpr std::size_t kNumberCharacters = 12;

constexpr std::string_view kDirectionKeys[kDirectionCount] = {"n", "ne", "e",  "se",   "s",  "sw",
                                                              "w", "nw", "up", "down", "in", "out"};

void AppendInt(std::string& out, int value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

// The worst finding about each room: 2 an error, 1 a warning, 0 none.
std::vector<int> RoomMarks(const MapModel& map) {
  std::vector<int> marks(map.rooms.size(), 0);
  for (const MapFinding& f : map.findings) {
    if (!f.room) continue;
    int& mark = marks[*f.room];
    mark = std::max(mark, f.severity == Severity::kError ? 2 : 1);
  }
  return marks;
}

void AppendRoom(std::string& out, const MapRoom& room, Point centre, bool launch, int mark,
                std::string_view idPrefix, std::size_t k) {
  out.append("<g");
  if (launch || mark != 0) {
    out.append(" class=\"");
    if (launch) out.append(mark != 0 ? "launch " : "launch");
    if (mark == 2) out.append("has-error");
    if (mark == 1) out.append("has-warning");
    out.push_back('"');
  }
  out.append(" id=\"").append(RoomAnchor(idPrefix, k)).append("\" data-location=\"");
  AppendEscaped(out, room.number);
  out.append("\" transform=\"translate(");
  AppendInt(out, centre.x);
  out.push_back(' ');
  AppendInt(out, centre.y);
  out.append(")\"><title>");
  // The name in the box, whole in the tooltip when the box shows it cut.
  const std::string shownName = Shortened(room.name, kNameCharacters);
  if (shownName.size() != room.name.size()) {
    AppendEscaped(out, room.name);
    if (!room.description.empty()) out.push_back('\n');
  }
  AppendEscaped(out, room.description);
  out.append("</title><rect x=\"-58\" y=\"-22\" width=\"116\" height=\"44\"/><text y=\"-5\">");
  if (launch) out.append("\xE2\x96\xB2 ");  // the launch mark
  AppendEscaped(out, Shortened(room.number, kNumberCharacters));
  out.append("</text><text y=\"13\">");
  AppendEscaped(out, shownName);
  out.append("</text></g>");
}

void AppendExit(std::string& out, const MapRoom& room, const MapExit& exit,
                const std::vector<Point>& route, bool straight) {
  std::string classes;
  switch (exit.kind) {
    case ExitKind::kDangling:
      classes.append(" dangling");
      break;
    case ExitKind::kOneWay:
      classes.append(" one-way");
      break;
    case ExitKind::kTwoWay:
      break;
  }
  if (exit.direction >= kUp) classes.append(" level");
  if (!straight && exit.kind != ExitKind::kDangling) classes.append(" routed");
  out.append("<path");
  // Most exits are plain two-way lines: no class at all keeps the page small.
  if (!classes.empty()) out.append(" class=\"").append(classes.substr(1)).append("\"");
  out.append(" data-from=\"");
  AppendEscaped(out, room.number);
  out.append("\" data-dir=\"").append(kDirectionKeys[exit.direction]).append("\" data-to=\"");
  AppendEscaped(out, exit.target);
  out.append("\" d=\"");
  // Relative steps after the first point: shorter, most being level or plumb.
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (i == 0) {
      out.push_back('M');
      AppendInt(out, route[0].x);
      out.push_back(' ');
      AppendInt(out, route[0].y);
      continue;
    }
    const int dx = route[i].x - route[i - 1].x;
    const int dy = route[i].y - route[i - 1].y;
    if (dy == 0) {
      out.push_back('h');
      AppendInt(out, dx);
    } else if (dx == 0) {
      out.push_back('v');
      AppendInt(out, dy);
    } else {
      out.push_back('l');
      AppendInt(out, dx);
      out.push_back(' ');
      AppendInt(out, dy);
    }
  }
  out.append("\"/>");
  // Up, down, in and out are marked with their key where they leave.
  if (exit.direction >= kUp && !route.empty()) {
    out.append("<text class=\"key\" x=\"");
    AppendInt(out, route.front().x + 3);
    out.append("\" y=\"");
    AppendInt(out, route.front().y + (exit.direction == kDown || exit.direction == kOut ? 12 : -4));
    out.append("\">").append(kDirectionKeys[exit.direction]).append("</text>");
  }
}

}  // namespace

std::string RoomAnchor(std::string_view idPrefix, std::size_t room) {
  std::string id(idPrefix);
  id.append("r").append(std::to_string(room));
  return id;
}

void AppendMapSvg(std::string& out, const MapModel& map, std::string_view idPrefix) {
  std::vector<LayoutExit> exits;
  std::vector<std::pair<std::size_t, std::size_t>> exitOf;  // room, exit in room
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    for (std::size_t e = 0; e < map.rooms[k].exits.size(); ++e) {
      const MapExit& exit = map.rooms[k].exits[e];
      exits.push_back({k, exit.direction, exit.targetRoom});
      exitOf.emplace_back(k, e);
    }
  }
  const std::optional<std::size_t> launch = map.launchRoom;
  const MapLayout layout = LayOutMap(map.rooms.size(), exits, launch);

  out.append("<svg class=\"map\" xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  AppendInt(out, layout.width);
  out.append("\" height=\"");
  AppendInt(out, layout.height);
  out.append("\" viewBox=\"0 0 ");
  AppendInt(out, layout.width);
  out.push_back(' ');
  AppendInt(out, layout.height);
  out.append("\">");
  for (const Panel& panel : layout.panels) {
    out.append("<rect class=\"panel\" x=\"");
    AppendInt(out, panel.box.left + 4);
    out.append("\" y=\"");
    AppendInt(out, panel.box.top + 4);
    out.append("\" width=\"");
    AppendInt(out, panel.box.right - panel.box.left - 8);
    out.append("\" height=\"");
    AppendInt(out, panel.box.bottom - panel.box.top - 8);
    out.append("\"/><text class=\"panel-label\" x=\"");
    AppendInt(out, panel.box.left + 14);
    out.append("\" y=\"");
    AppendInt(out, panel.box.top + 28);
    out.append("\">");
    AppendEscaped(out, panel.label);
    out.append("</text>");
  }
  for (std::size_t i = 0; i < exits.size(); ++i) {
    const MapRoom& room = map.rooms[exitOf[i].first];
    AppendExit(out, room, room.exits[exitOf[i].second], layout.routes[i], layout.straight[i]);
  }
  const std::vector<int> marks = RoomMarks(map);
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    AppendRoom(out, map.rooms[k], layout.centres[k], launch == k, marks[k], idPrefix, k);
  }
  out.append("</svg>");
}

}  // namespace zelvor::drawing
