#include "drawing/stub_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "drawing/text_fit.h"

namespace zelvor::drawing {
namespace {

// A label's text at 10 px reaches this far above and below its baseline, so
// labels in neighbouring bands (12 px apart) touch but never overlap.
constexpr double kAscent = 9.5;
constexpr double kDescent = 2.5;
constexpr int kBandStep = 12;
constexpr int kFirstBaseline = 10;  // below the upper row's boxes
constexpr int kBands = 4;
constexpr int kRowGap = kCellHeight - kBoxHeight;
constexpr int kFromTip = 3;   // between a stub's tip and its label
constexpr double kApart = 3;  // between a label and what stands beside it
// Between two labels in a band, more: a blank would read them as one.
constexpr double kLabelsApart = 12;
constexpr int kInset = 6;  // the drawn panel's edge and a little more
constexpr int kTitlePixels = 12;
// A label slides along its band at most this far before a band farther off
// or a bigger panel is tried.
constexpr int kReach = 3 * kCellWidth;

struct Area {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

bool Overlap(const Area& a, const Area& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The areas taken on each panel, bucketed by cell, so that a label meets
// only what stands near it.
class Taken {
 public:
  void Add(std::size_t panel, const Area& area) {
    ForBuckets(panel, area, [&](std::uint64_t key) {
      buckets_[key].push_back(area);
      return false;
    });
  }

  // Something taken that overlaps area, if any.
  std::optional<Area> Hit(std::size_t panel, const Area& area) const {
    std::optional<Area> hit;
    ForBuckets(panel, area, [&](std::uint64_t key) {
      const auto found = buckets_.find(key);
      if (found == buckets_.end()) return false;
      for (const Area& a : found->second) {
        if (Overlap(a, area)) {
          hit = a;
          return true;
        }
      }
      return false;
    });
    return hit;
  }

 private:
  template <typename Visit>
  static void ForBuckets(std::size_t panel, const Area& area, Visit visit) {
    const auto first = [](double v, int size) {
      return static_cast<std::int64_t>(std::floor(v / size));
    };
    for (std::int64_t by = first(area.top, kCellHeight); by <= first(area.bottom, kCellHeight);
         ++by) {
      for (std::int64_t bx = first(area.left, kCellWidth); bx <= first(area.right, kCellWidth);
           ++bx) {
        const std::uint64_t key = (static_cast<std::uint64_t>(panel) << 42U) ^
                                  (static_cast<std::uint64_t>(bx + (1 << 20)) << 21U) ^
                                  static_cast<std::uint64_t>(by + (1 << 20));
        if (visit(key)) return;
      }
    }
  }

  std::unordered_map<std::uint64_t, std::vector<Area>> buckets_;
};

Area LabelArea(Point at, bool leftward, int width) {
  const double left = leftward ? at.x - width : at.x;
  return {left, at.y - kAscent, left + width, at.y + kDescent};
}

Area Widened(const Area& a, double by) { return {a.left - by, a.top, a.right + by, a.bottom}; }

// Where the label's text starts (or ends, leftward) nearest to x going one
// way along its band at baseline y, past nothing taken; none beyond reach.
std::optional<int> FreeAlong(const Taken& taken, std::size_t panel, int x, int y, bool leftward,
                             int width, int step, double reach) {
  int at = x;
  while (std::abs(at - x) <= reach) {
    const Area area = LabelArea({at, y}, leftward, width);
    const std::optional<Area> hit = taken.Hit(panel, Widened(area, kApart));
    if (!hit) return at;
    // Just past what it hit: the next try cannot hit it again.
    const double shift =
        step > 0 ? hit->right + kApart - area.left : hit->left - kApart - area.right;
    at += static_cast<int>(step > 0 ? std::ceil(shift) : std::floor(shift));
  }
  return std::nullopt;
}

// How far area stands out of the panel's drawn box: left, top, right, bottom.
std::array<int, 4> Overflow(const Box& panel, const Area& area) {
  const auto out = [](double by) { return std::max(0, static_cast<int>(std::ceil(by))); };
  return {out(panel.left + kInset - area.left), out(panel.top + kInset - area.top),
          out(area.right - (panel.right - kInset)), out(area.bottom - (panel.bottom - kInset))};
}

struct Choice {
  int cost = std::numeric_limits<int>::max();
  LabelPlace place;
  std::array<int, 4> overflow{};
};

Choice BestPlace(const Taken& taken, const Box& panelBox, const StubLabelWish& wish) {
  const int rowTop = wish.centre.y - kBoxHeight / 2;
  const int gapTop = wish.above ? rowTop - kRowGap : wish.centre.y + kBoxHeight / 2;
  Choice best;
  for (int band = 0; band < kBands; ++band) {
    const int y = gapTop + kFirstBaseline + band * kBandStep;
    // The two bands next to the stub's tip first, then those farther off.
    const int off = wish.above ? std::max(0, 2 - band) : std::max(0, band - 1);
    for (const bool leftward : {wish.leftward, !wish.leftward}) {
      // The bands the labels took before any could slide: right-going
      // nearer the upper row.
      const bool paired = (band % 2 == 1) == leftward;
      const int x = wish.tip.x + (leftward ? -kFromTip : kFromTip);
      for (const int step : {-1, 1}) {
        const std::optional<int> at =
            FreeAlong(taken, wish.panel, x, y, leftward, wish.width, step, kReach);
        if (!at) continue;
        const std::array<int, 4> overflow =
            Overflow(panelBox, LabelArea({*at, y}, leftward, wish.width));
        const int cost = 14 * off + (leftward != wish.leftward ? 6 : 0) + (paired ? 0 : 2) +
                         std::abs(*at - x) +
                         4 * (overflow[0] + overflow[1] + overflow[2] + overflow[3]);
        if (cost < best.cost) best = {cost, {{*at, y}, leftward}, overflow};
      }
    }
  }
  if (best.cost != std::numeric_limits<int>::max()) return best;
  // Crowded all along: away from its box in the first band, as far as it
  // must go, and the panel grows to hold it.
  const int y = gapTop + kFirstBaseline + (wish.above ? 2 : 0) * kBandStep;
  const int x = wish.tip.x + (wish.leftward ? -kFromTip : kFromTip);
  const int at = *FreeAlong(taken, wish.panel, x, y, wish.leftward, wish.width,
                            wish.leftward ? -1 : 1, std::numeric_limits<double>::infinity());
  return {0,
          {{at, y}, wish.leftward},
          Overflow(panelBox, LabelArea({at, y}, wish.leftward, wish.width))};
}

}  // namespace

PlacedLabels PlaceStubLabels(const MapLayout& layout, std::span<const StubLabelWish> wishes,
                             std::span<const Box> marks, std::span<const std::size_t> markPanels) {
  PlacedLabels placed;
  placed.growth.assign(layout.panels.size(), Box{});
  if (wishes.empty()) return placed;
  Taken taken;
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    const Box b = RoomBox(layout.centres[k]);
    const std::size_t panel = k < layout.roomPanel.size() ? layout.roomPanel[k] : 0;
    // Level with the box's edge above and below: the first band starts
    // just under it.
    taken.Add(panel, {b.left - 1.0, static_cast<double>(b.top), b.right + 1.0,
                      static_cast<double>(b.bottom)});
  }
  for (std::size_t p = 0; p < layout.panels.size(); ++p) {
    const Panel& panel = layout.panels[p];
    // The title is bold: a fifth wider than the regular font measures.
    const int titleWidth = TextWidth(panel.label, kTitlePixels) * 6 / 5;
    const Point title{panel.box.left + 14, panel.box.top + 28};
    taken.Add(p, {title.x - 1.0, title.y - 12.0, title.x + titleWidth + 1.0, title.y + 4.0});
  }
  for (std::size_t m = 0; m < marks.size() && m < markPanels.size(); ++m) {
    const Box& b = marks[m];
    taken.Add(markPanels[m], {b.left - 1.0, b.top - 1.0, b.right + 1.0, b.bottom + 1.0});
  }
  placed.places.reserve(wishes.size());
  for (const StubLabelWish& wish : wishes) {
    const std::size_t panel = std::min(wish.panel, layout.panels.size() - 1);
    const Choice choice = BestPlace(taken, layout.panels[panel].box, wish);
    placed.places.push_back(choice.place);
    taken.Add(wish.panel, Widened(LabelArea(choice.place.at, choice.place.leftward, wish.width),
                                  kLabelsApart - kApart));
    Box& grow = placed.growth[panel];
    grow = {std::max(grow.left, choice.overflow[0]), std::max(grow.top, choice.overflow[1]),
            std::max(grow.right, choice.overflow[2]), std::max(grow.bottom, choice.overflow[3])};
  }
  return placed;
}

std::vector<Point> GrowPanels(MapLayout& layout, std::span<const LayoutExit> exits,
                              std::span<const Box> growth) {
  std::vector<Point> moved(layout.panels.size());
  const bool any = std::any_of(growth.begin(), growth.end(), [](const Box& g) {
    return g.left != 0 || g.top != 0 || g.right != 0 || g.bottom != 0;
  });
  if (!any || growth.size() != layout.panels.size()) return moved;
  // The margin round the drawing kept.
  Point margin{layout.width, layout.height};
  for (const Panel& panel : layout.panels) {
    margin = {std::min(margin.x, layout.width - panel.box.right),
              std::min(margin.y, layout.height - panel.box.bottom)};
  }
  // Shelves: runs of panels side by side, their tops level.
  int right = 0;
  int bottom = 0;
  int down = 0;  // how far this shelf moves down
  for (std::size_t first = 0; first < layout.panels.size();) {
    std::size_t end = first;
    const int top = layout.panels[first].box.top;
    while (end < layout.panels.size() && layout.panels[end].box.top == top) ++end;
    int across = 0;
    int oldHeight = 0;
    int newHeight = 0;
    for (std::size_t p = first; p < end; ++p) {
      Box& box = layout.panels[p].box;
      const Box& g = growth[p];
      oldHeight = std::max(oldHeight, box.bottom - box.top);
      moved[p] = {across + g.left, down + g.top};
      box = {box.left + across, box.top + down, box.right + across + g.left + g.right,
             box.bottom + down + g.top + g.bottom};
      newHeight = std::max(newHeight, box.bottom - box.top);
      across += g.left + g.right;
      right = std::max(right, box.right);
      bottom = std::max(bottom, box.bottom);
    }
    down += newHeight - oldHeight;
    first = end;
  }
  const auto shift = [](std::vector<Point>& points, Point by) {
    for (Point& p : points) p = {p.x + by.x, p.y + by.y};
  };
  const auto panelOf = [&](std::size_t room) {
    return room < layout.roomPanel.size() ? layout.roomPanel[room] : 0;
  };
  for (std::size_t k = 0; k < layout.centres.size(); ++k) {
    const Point by = moved[panelOf(k)];
    layout.centres[k] = {layout.centres[k].x + by.x, layout.centres[k].y + by.y};
  }
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (i < layout.routes.size()) shift(layout.routes[i], moved[panelOf(exits[i].from)]);
    if (i < layout.targetStubs.size() && exits[i].to) {
      shift(layout.targetStubs[i], moved[panelOf(*exits[i].to)]);
    }
  }
  layout.width = std::max(layout.width, right + margin.x);
  layout.height = std::max(layout.height, bottom + margin.y);
  return moved;
}

}  // namespace zelvor::drawing
