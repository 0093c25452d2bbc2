#include "drawing/svg_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <vector>

#include "drawing/html_text.h"
#include "drawing/layout.h"
#include "drawing/layout_links.h"
#include "drawing/stub_labels.h"
#include "drawing/text_fit.h"

namespace zelvor::drawing {
namespace {

// The box text: the number on the first line, the name on up to two more.
constexpr int kFontPixels = 11;
constexpr int kTextWidth = kBoxWidth - 8;
constexpr std::size_t kNameLines = 2;
constexpr int kStubLength = 16;
constexpr int kLabelPixels = 10;  // the font size of stub labels
constexpr int kLevelStubLength = 14;
// Round a level's panel in its print view: a little air, the rooms of the
// next panel stand farther.
constexpr int kPrintMargin = 48;

constexpr std::array<std::string_view, kDirectionCount> kDirectionKeys = {
    "n", "ne", "e", "se", "s", "sw", "w", "nw", "up", "down", "in", "out"};
constexpr std::array<std::string_view, kDirectionCount> kDirectionWords = {
    "north", "north-east", "east", "south-east", "south", "south-west",
    "west",  "north-west", "up",   "down",       "in",    "out"};

// Where a stub, a loop or an up/down/in/out exit leaves its box, relative to
// the centre, and which way it points. None of these points is one where a
// line between two rooms meets a box (the middles of the sides, the corners
// and the lanes of routed lines round the middles), so a stub never sits on
// a real exit.
struct Port {
  Point at;
  Point way;
};

Port PortOf(Direction d) {
  constexpr int kHalfWidth = kBoxWidth / 2;
  constexpr int kHalfHeight = kBoxHeight / 2;
  switch (d) {
    case kNorth:
      return {{-20, -kHalfHeight}, {0, -1}};
    case kNortheast:
      return {{48, -kHalfHeight}, {1, -1}};
    case kEast:
      return {{kHalfWidth, -17}, {1, 0}};
    case kSoutheast:
      return {{48, kHalfHeight}, {1, 1}};
    case kSouth:
      return {{20, kHalfHeight}, {0, 1}};
    case kSouthwest:
      return {{-48, kHalfHeight}, {-1, 1}};
    case kWest:
      return {{-kHalfWidth, 17}, {-1, 0}};
    case kNorthwest:
      return {{-48, -kHalfHeight}, {-1, -1}};
    case kUp:
      return {{30, -kHalfHeight}, {0, -1}};
    case kDown:
      return {{-30, kHalfHeight}, {0, 1}};
    case kIn:
      return {{-34, -kHalfHeight}, {0, -1}};
    default:  // out
      return {{34, kHalfHeight}, {0, 1}};
  }
}

void AppendInt(std::string& out, int value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void AppendPoint(std::string& out, Point p) {
  AppendInt(out, p.x);
  out.push_back(' ');
  AppendInt(out, p.y);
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

// One line of box text at y, squeezed to the box's width if it is wider.
void AppendBoxLine(std::string& out, std::string_view text, int width, int y) {
  out.append("<text y=\"");
  AppendInt(out, y);
  out.push_back('"');
  if (width > kTextWidth) {
    out.append(" textLength=\"");
    AppendInt(out, kTextWidth);
    out.append("\" lengthAdjust=\"spacingAndGlyphs\"");
  }
  out.push_back('>');
  AppendEscaped(out, text);
  out.append("</text>");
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
  AppendPoint(out, centre);
  out.append(")\"><title>");
  // The name whole in the tooltip when the box shows it cut.
  const FittedText name = FitText(room.name, kFontPixels, kTextWidth, kNameLines);
  if (name.cut) {
    AppendEscaped(out, room.name);
    if (!room.description.empty()) out.push_back('\n');
  }
  AppendEscaped(out, room.description);
  out.append("</title><rect x=\"-58\" y=\"-22\" width=\"116\" height=\"44\"/>");
  // The number whole, squeezed if need be: two long numbers never look alike.
  std::string number = launch ? "\xE2\x96\xB2 " : "";  // the launch mark
  number.append(room.number);
  const std::size_t lines = name.lines.size();
  const int numberY = lines == 0 ? 4 : lines == 1 ? -4 : -8;
  AppendBoxLine(out, number, TextWidth(number, kFontPixels), numberY);
  for (std::size_t i = 0; i < lines; ++i) {
    AppendBoxLine(out, name.lines[i].text, name.lines[i].width,
                  numberY + 13 + 12 * static_cast<int>(i));
  }
  out.append("</g>");
}

void AppendPath(std::string& out, const std::vector<Point>& route) {
  // Relative steps after the first point: shorter, most being level or plumb.
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (i == 0) {
      out.push_back('M');
      AppendPoint(out, route[0]);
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
      AppendPoint(out, {dx, dy});
    }
  }
}

void AppendExitStart(std::string& out, const MapRoom& room, const MapExit& exit,
                     std::string classes) {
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
  out.append("<path");
  // Most exits are plain two-way lines: no class at all keeps the page small.
  if (!classes.empty()) out.append(" class=\"").append(classes.substr(1)).append("\"");
  out.append(" data-from=\"");
  AppendEscaped(out, room.number);
  out.append("\" data-dir=\"").append(kDirectionKeys[exit.direction]).append("\" data-to=\"");
  AppendEscaped(out, exit.target);
  out.append("\" d=\"");
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Times(Point a, int k) { return {a.x * k, a.y * k}; }

// A short stub out of the box at the direction's port.
std::vector<Point> StubRoute(Point centre, Direction d, int length) {
  const Port port = PortOf(d);
  const int along = port.way.x != 0 && port.way.y != 0 ? length * 3 / 4 : length;
  const Point start = Plus(centre, port.at);
  return {start, Plus(start, Times(port.way, along))};
}

// A loop out of the box and back into it at the direction's port.
// Returns the loop's corner points.
std::array<Point, 4> AppendLoop(std::string& out, Point centre, Direction d) {
  const Port port = PortOf(d);
  const Point start = Plus(centre, port.at);
  // Across the way out: the loop's two feet stand apart along the side.
  const Point across = port.way.y != 0 ? Point{6, 0} : Point{0, 6};
  const Point out1 = Plus(Plus(start, Times(across, -1)), Times(port.way, 14));
  const Point out2 = Plus(Plus(start, across), Times(port.way, 14));
  out.push_back('M');
  AppendPoint(out, Plus(start, Times(across, -1)));
  out.push_back('C');
  AppendPoint(out, out1);
  out.push_back(' ');
  AppendPoint(out, out2);
  out.push_back(' ');
  AppendPoint(out, Plus(start, across));
  return {Plus(start, Times(across, -1)), out1, out2, Plus(start, across)};
}

// The label of a stub: "up to 12, Level 2", a link to the room it leads to,
// beside the stub's outer end (stub_labels.h says where).
struct StubLabel {
  std::string markup;
  int width = 0;  // in pixels
};

void AppendStubLabel(std::string& out, const LabelPlace& place, const StubLabel& label,
                     std::string_view href) {
  out.append("<a href=\"#").append(href).append("\"><text class=\"stub-label");
  if (place.leftward) out.append(" to-left");
  out.append("\" x=\"");
  AppendInt(out, place.at.x);
  out.append("\" y=\"");
  AppendInt(out, place.at.y);
  out.append("\">");
  out.append(label.markup);
  out.append("</text></a>");
}

// The box round a stub's or a loop's points.
Box AroundPoints(std::span<const Point> points) {
  Box box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const Point p : points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  }
  return box;
}

// What a first pass over the exits gathers: the labels to place and the
// stubs and loops they keep off.
struct LabelsToPlace {
  std::vector<StubLabelWish> wishes;
  std::vector<Box> marks;
  std::vector<std::size_t> markPanels;
};

struct Drawing {
  const MapModel& map;
  const MapLayout& layout;
  std::string_view idPrefix;
  std::vector<std::size_t> firstExit;  // by room: the layout index of its first exit
  // By room: the ports a way in has taken (a bit per direction), so that a
  // second way in to the same side goes to the layout's place for it.
  std::vector<std::uint16_t> portsTaken;
  // The first pass gathers here; the second draws each label where it was
  // placed, in the same order.
  LabelsToPlace* gathering = nullptr;
  std::span<const LabelPlace> places;
  std::size_t nextLabel = 0;

  std::size_t PanelOf(std::size_t room) const {
    return room < layout.roomPanel.size() ? layout.roomPanel[room] : 0;
  }

  // "up to 12, Level 2" for the way out, "from 6 (up), Level 1" for the way
  // in; the level only when it is another than the stub's own.
  StubLabel StubText(std::string_view lead, std::string_view number, std::size_t other,
                     std::size_t here, std::string_view tail) const {
    const std::string shown = Shortened(number, 24);
    std::string plain = std::string(lead).append(shown).append(tail);
    std::string text(lead);
    text.append("<tspan class=\"iso\">");
    AppendEscaped(text, shown);
    text.append("</tspan>").append(tail);
    if (PanelOf(other) != PanelOf(here) && PanelOf(other) < layout.panels.size()) {
      text.append(", ");
      AppendEscaped(text, layout.panels[PanelOf(other)].label);
      plain.append(", ").append(layout.panels[PanelOf(other)].label);
    }
    return {std::move(text), TextWidth(plain, kLabelPixels)};
  }

  // The room's own exit in direction d, if any, and its index in the layout.
  std::pair<const MapExit*, std::size_t> OwnExit(std::size_t room, Direction d) const {
    const std::vector<MapExit>& exits = map.rooms[room].exits;
    for (std::size_t e = 0; e < exits.size(); ++e) {
      if (exits[e].direction == d) return {&exits[e], firstExit[room] + e};
    }
    return {nullptr, 0};
  }

  void Mark(std::size_t room, std::span<const Point> points) {
    if (gathering == nullptr || points.empty()) return;
    gathering->marks.push_back(AroundPoints(points));
    gathering->markPanels.push_back(PanelOf(room));
  }

  void Label(std::string& out, const std::vector<Point>& stub, std::size_t room,
             const StubLabel& label, std::string_view href) {
    if (gathering != nullptr) {
      const Point centre = layout.centres[room];
      const Point tip = stub.back();
      const Point way{tip.x - stub.front().x, tip.y - stub.front().y};
      gathering->wishes.push_back({tip, centre, way.x < 0 || (way.x == 0 && tip.x < centre.x),
                                   way.y < 0 || (way.y == 0 && tip.y < centre.y), label.width,
                                   PanelOf(room)});
      return;
    }
    if (nextLabel < places.size()) AppendStubLabel(out, places[nextLabel++], label, href);
  }

  // Whether the exit drawn at layout index i stands at its port.
  bool AtPort(std::size_t i) const {
    return i >= layout.drawing.size() || (layout.drawing[i] != ExitDrawing::kStraight &&
                                          layout.drawing[i] != ExitDrawing::kRouted);
  }

  // An exit drawn as two stubs, each labelled with the other end, each at
  // its direction's port (off every line between two rooms); the way in at
  // the layout's place when the target's port is taken.
  void Stubs(std::string& out, std::size_t k, const MapExit& exit, std::size_t i) {
    const MapRoom& room = map.rooms[k];
    const std::size_t target = *exit.targetRoom;
    const bool level = exit.direction >= kUp;
    const std::vector<Point> stub = StubRoute(layout.centres[k], exit.direction, kLevelStubLength);
    AppendExitStart(out, room, exit, level ? " level stub" : " stub");
    AppendPath(out, stub);
    out.append("\"/>");
    Mark(k, stub);
    std::string lead(kDirectionWords[exit.direction]);
    lead.append(" to ");
    Label(out, stub, k, StubText(lead, exit.target, target, k, ""), RoomAnchor(idPrefix, target));
    // The way in at the other end, unless the target's own exit back to
    // this room stands there already.
    const Direction back = OppositeDirection(exit.direction);
    const auto [own, ownIndex] = OwnExit(target, back);
    if (own != nullptr && own->targetRoom == k) return;
    const auto bit = static_cast<std::uint16_t>(1U << static_cast<unsigned>(back));
    const bool portFree = (own == nullptr || !AtPort(ownIndex)) && (portsTaken[target] & bit) == 0;
    if (portFree) portsTaken[target] = static_cast<std::uint16_t>(portsTaken[target] | bit);
    std::vector<Point> in =
        portFree ? StubRoute(layout.centres[target], back, kLevelStubLength)
                 : (i < layout.targetStubs.size() ? layout.targetStubs[i] : std::vector<Point>{});
    if (in.size() < 2) return;
    const std::vector<Point> outward = in;
    std::reverse(in.begin(), in.end());
    out.append(level ? "<path class=\"level stub incoming\" d=\""
                     : "<path class=\"stub incoming\" d=\"");
    AppendPath(out, in);
    out.append("\"/>");
    Mark(target, in);
    std::string tail = " (";
    tail.append(kDirectionWords[exit.direction]).append(")");
    Label(out, outward, target, StubText("from ", room.number, k, target, tail),
          RoomAnchor(idPrefix, k));
  }

  void Exit(std::string& out, std::size_t k, std::size_t e, std::size_t i) {
    const MapRoom& room = map.rooms[k];
    const MapExit& exit = room.exits[e];
    const Point centre = layout.centres[k];
    const ExitDrawing how = i < layout.drawing.size() ? layout.drawing[i] : ExitDrawing::kRouted;
    // Stubs to nowhere and loops at places of their own, off every line
    // between two rooms.
    if (how == ExitDrawing::kDangling || !exit.targetRoom) {
      const std::vector<Point> stub = StubRoute(centre, exit.direction, kStubLength);
      AppendExitStart(out, room, exit, exit.direction >= kUp ? " level" : "");
      AppendPath(out, stub);
      out.append("\"/>");
      Mark(k, stub);
      return;
    }
    if (how == ExitDrawing::kLoop || exit.targetRoom == k) {
      AppendExitStart(out, room, exit, " self-loop");
      Mark(k, AppendLoop(out, centre, exit.direction));
      out.append("\"/>");
      return;
    }
    if (how == ExitDrawing::kStubs || exit.direction >= kUp) {
      Stubs(out, k, exit, i);
      return;
    }
    if (gathering != nullptr) return;  // lines between rooms carry no label
    AppendExitStart(out, room, exit, how == ExitDrawing::kStraight ? "" : " routed");
    AppendPath(out, layout.routes[i]);
    out.append("\"/>");
  }
};

void AppendPanels(std::string& out, const MapLayout& layout) {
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
}

// Where each stub's label stands, in the order the drawing makes them; the
// panels grow first where a label needs it.
std::vector<LabelPlace> PlaceLabels(const MapModel& map, std::string_view idPrefix,
                                    const std::vector<std::size_t>& firstExit,
                                    std::span<const LayoutExit> exits, MapLayout& layout) {
  LabelsToPlace gathered;
  {
    Drawing pass{
        map,       layout, idPrefix, firstExit, std::vector<std::uint16_t>(map.rooms.size(), 0),
        &gathered, {},     0};
    std::string scratch;
    std::size_t i = 0;
    for (std::size_t k = 0; k < map.rooms.size(); ++k) {
      for (std::size_t e = 0; e < map.rooms[k].exits.size(); ++e) {
        pass.Exit(scratch, k, e, i++);
        scratch.clear();
      }
    }
  }
  PlacedLabels placed =
      PlaceStubLabels(layout, gathered.wishes, gathered.marks, gathered.markPanels);
  const std::vector<Point> moved = GrowPanels(layout, exits, placed.growth);
  for (std::size_t w = 0; w < placed.places.size(); ++w) {
    const std::size_t panel = gathered.wishes[w].panel;
    if (panel >= moved.size()) continue;
    Point& at = placed.places[w].at;
    at = {at.x + moved[panel].x, at.y + moved[panel].y};
  }
  return std::move(placed.places);
}

}  // namespace

std::string RoomAnchor(std::string_view idPrefix, std::size_t room) {
  std::string id(idPrefix);
  id.append("r").append(std::to_string(room));
  return id;
}

std::string_view DirectionWord(Direction direction) { return kDirectionWords[direction]; }

void AppendMapSvg(std::string& out, const MapModel& map, std::string_view idPrefix,
                  std::string_view label) {
  std::vector<LayoutExit> exits;
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    for (const MapExit& exit : map.rooms[k].exits) {
      exits.push_back({k, exit.direction, exit.targetRoom});
    }
  }
  const std::optional<std::size_t> launch = map.launchRoom;
  MapLayout layout = LayOutMap(map.rooms.size(), exits, launch);
  const std::string group = std::string(idPrefix) + "g";
  std::vector<std::size_t> firstExit(map.rooms.size(), 0);
  for (std::size_t k = 1; k < map.rooms.size(); ++k) {
    firstExit[k] = firstExit[k - 1] + map.rooms[k - 1].exits.size();
  }
  const std::vector<LabelPlace> places = PlaceLabels(map, idPrefix, firstExit, exits, layout);

  out.append("<svg class=\"map\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"");
  out.append(label);
  out.append("\" width=\"");
  AppendInt(out, layout.width);
  out.append("\" height=\"");
  AppendInt(out, layout.height);
  out.append("\" viewBox=\"0 0 ");
  AppendPoint(out, {layout.width, layout.height});
  out.append("\"><g class=\"drawn\" id=\"").append(group).append("\">");
  AppendPanels(out, layout);
  Drawing drawing{
      map,     layout, idPrefix, firstExit, std::vector<std::uint16_t>(map.rooms.size(), 0),
      nullptr, places, 0};
  std::size_t layoutIndex = 0;
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    for (std::size_t e = 0; e < map.rooms[k].exits.size(); ++e) {
      drawing.Exit(out, k, e, layoutIndex++);
    }
  }
  const std::vector<int> marks = RoomMarks(map);
  for (std::size_t k = 0; k < map.rooms.size(); ++k) {
    AppendRoom(out, map.rooms[k], layout.centres[k], launch == k, marks[k], idPrefix, k);
  }
  out.append("</g></svg>");
  // Each level on its own for print: a view of the drawing cut to its panel.
  for (const Panel& panel : layout.panels) {
    out.append("<svg class=\"level-view\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" ");
    out.append("aria-label=\"");
    AppendEscaped(out, panel.label);
    out.append("\" viewBox=\"");
    AppendPoint(out, {panel.box.left - kPrintMargin, panel.box.top - kPrintMargin});
    out.push_back(' ');
    AppendPoint(out, {panel.box.right - panel.box.left + 2 * kPrintMargin,
                      panel.box.bottom - panel.box.top + 2 * kPrintMargin});
    out.append("\"><use href=\"#").append(group).append("\"/></svg>");
  }
}

}  // namespace zelvor::drawing
