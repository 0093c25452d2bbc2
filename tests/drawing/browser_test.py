#!/usr/bin/env python3
"""The page in a real browser: headless Chromium renders the page of a small
world; a script added to it writes the drawn geometry into the page, which
Chromium dumps; a screenshot shows the colours.

Checked: each room one element, no two rooms overlap; every exit starts on
its room's box and compass ones (but dangling ones) end on their target's;
up/down/in/out exits are short stubs at both ends, labelled with a link to
where they lead, never a line across the drawing; an exit to its own room a
loop on it; no exit crosses a room box; exits that are not bent point their
way; one-way exits are blue with an arrowhead, dangling ones red stubs off
every real exit, up/down/in/out dashed; rooms with findings outlined in the
report's colours; dangling stubs show red on screen. Names, capitals, CJK
and long numbers stay inside their boxes, cut only between characters; the
example cave world printed to PDF holds every room; text keeps 4.5:1
contrast in the light and dark themes. The 200-map page's opening time is
printed (a figure, not a test).

Screenshots and the PDF are kept in ZELVOR_SHOTS when it is set.

On generated caves of six shapes (written by zelvor_cave_world), the exits
that are not bent point their way, 98% on every map and 99.5% in all, and
few drawn lines cross. There, on the example cave world and on a crowded
map, every stub's label stands inside its room's panel, over no room box,
panel title or other label.

    browser_test.py ZELVOR_CHECK CHROMIUM EXAMPLES CAVE_WORLD
"""
import json
import math
import os
import re
import shutil
import struct
import time
import subprocess
import sys
import tempfile
import unittest
import zlib

CHECK, CHROMIUM, EXAMPLES, CAVE_WORLD = sys.argv[1:5]
del sys.argv[1:5]
SHOTS = os.environ.get("ZELVOR_SHOTS")
WINDOW = (1400, 1600)

# A small world: a square of four rooms and one east of it, a bent exit (5's
# south leads to 4, which is west of it), one-way exits (2 east to 3, whose
# west leads nowhere; 4 east to 5 and back by the bent exit), two exits that
# lead nowhere, a loft reached by up, with a room north of it that loops
# east and west into itself.
MOOR = [
    ("1", "Landing Pad", "Scorched stone.", "n='2' e='4' up='6'"),
    ("2", "North Gate", "Open gate.", "s='1' e='3'"),
    ("3", "Peat Cuttings", "Black earth.", "s='4' w='99'"),
    ("4", "Bog Edge", "Reeds.", "w='1' n='3' e='5'"),
    ("5", "Old Well", "Deep.", "s='4' out='77'"),
    ("6", "Loft", "Dusty.", "down='1' n='7'"),
    ("7", "Attic", "Low beams.", "s='6' e='7' w='7'"),
]
BENT = {("5", "s")}  # 4 is west of 5 by the other exits


def loc_file(title, rooms, header):
    lines = ["<?xml ?>", f"<kestrane-map title='{title}'{header}>"]
    for number, name, desc, exits in rooms:
        lines += [f"<location num='{number}'>", f"<name>{name}</name>", f"<desc>{desc}</desc>",
                  f"<exits {exits}/>", "</location>"]
    lines.append("</kestrane-map>")
    return ("\r".join(lines) + "\r").encode()


# Every map drawn first (the page draws maps as they come near the screen,
# and all of them before printing), then the drawn geometry written into the
# page.
MEASURE = """<script>
(() => {
  dispatchEvent(new Event('beforeprint'));
  const point = (p, m) => { const q = new DOMPoint(p.x, p.y).matrixTransform(m);
                            return [q.x + scrollX, q.y + scrollY]; };
  const box = (r) => [r.left + scrollX, r.top + scrollY, r.right + scrollX, r.bottom + scrollY];
  const out = {rooms: [], exits: [], labels: [], panels: []};
  for (const section of document.querySelectorAll('section[data-file]')) {
    const file = section.dataset.file;
    for (const g of section.querySelectorAll('svg.map [data-location]')) {
      const rect = g.querySelector('rect');
      out.rooms.push({file, id: g.id, location: g.dataset.location,
                      cls: g.getAttribute('class') || '',
                      box: box(rect.getBoundingClientRect()),
                      texts: [...g.querySelectorAll('text')].map(
                          t => ({text: t.textContent, box: box(t.getBoundingClientRect())})),
                      stroke: getComputedStyle(rect).stroke});
    }
    for (const path of section.querySelectorAll('svg.map path')) {
      const m = path.getScreenCTM();
      const length = path.getTotalLength();
      const points = [];
      for (let s = 0; s < length; s += 2) points.push(point(path.getPointAtLength(s), m));
      points.push(point(path.getPointAtLength(length), m));
      const style = getComputedStyle(path);
      out.exits.push({file, from: path.dataset.from ?? null, dir: path.dataset.dir ?? null,
                      to: path.dataset.to ?? null,
                      cls: path.getAttribute('class') || '', points, stroke: style.stroke,
                      marker: style.markerEnd, dashes: style.strokeDasharray});
    }
    for (const a of section.querySelectorAll('svg.map a')) {
      // A label follows its stub, which starts on the box it stands at.
      const stub = a.previousElementSibling;
      out.labels.push({file, href: a.getAttribute('href'), text: a.textContent,
                       box: box(a.getBoundingClientRect()),
                       stub: stub.getAttribute('d') ? point(stub.getPointAtLength(0),
                                                            stub.getScreenCTM()) : null});
    }
    out.panels.push({file,
                     boxes: [...section.querySelectorAll('svg.map rect.panel')].map(
                         r => box(r.getBoundingClientRect())),
                     titles: [...section.querySelectorAll('svg.map text.panel-label')].map(
                         t => box(t.getBoundingClientRect()))});
  }
  const pre = document.createElement('pre');
  pre.id = 'geometry';
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
})();
</script>"""


def with_script(page, script):
    """The page with a script of the test's own: the page's policy, which
    allows the page's script alone, taken out first."""
    page, policies = re.subn(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", page)
    assert policies == 1
    return page.replace("</body>", script + "</body>")


def dumped_json(dumped, element_id):
    found = re.search(f'<pre id="{element_id}">(.*?)</pre>', dumped.stdout.decode(), re.S)
    assert found, dumped.stderr.decode()[-2000:]
    return json.loads(found.group(1).replace("&amp;", "&").replace("&lt;", "<")
                      .replace("&gt;", ">").replace("&quot;", '"'))


def keep(path):
    if SHOTS:
        os.makedirs(SHOTS, exist_ok=True)
        shutil.copy(path, SHOTS)


def chromium(args, profile):
    # The sandbox cannot run as root; a profile of its own per run.
    command = [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--force-device-scale-factor=1", f"--window-size={WINDOW[0]},{WINDOW[1]}",
               f"--user-data-dir={profile}", "--no-first-run"] + args
    return subprocess.run(command, capture_output=True, timeout=300)


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def inside(point, box, margin):
    x, y = point
    return box[0] + margin < x < box[2] - margin and box[1] + margin < y < box[3] - margin


def on_edge(point, box, tolerance=2.0):
    x, y = point
    within = box[0] - tolerance <= x <= box[2] + tolerance and \
        box[1] - tolerance <= y <= box[3] + tolerance
    return within and not inside(point, box, tolerance)


STEPS = {"n": (0, -1), "ne": (1, -1), "e": (1, 0), "se": (1, 1), "s": (0, 1), "sw": (-1, 1),
         "w": (-1, 0), "nw": (-1, -1)}


def write_world(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def write_moor_world(folder, more=None):
    """The moor map beside its space map, and any more files."""
    files = {
        "space.loc": loc_file("Tarn Space", [("10", "High Orbit", "Stars.", "")], ""),
        "moor.loc": loc_file("Moor", MOOR, " from='1' to='Tarn.Tarn Space.10'")}
    files.update(more or {})
    write_world(folder, files)


def page_of(folder, expected_status=None):
    result = subprocess.run([CHECK, "--format=html", folder], capture_output=True, timeout=300)
    if expected_status is not None:
        assert result.returncode == expected_status, result
    return result.stdout.decode()


def length_of(points):
    return sum(math.dist(p, q) for p, q in zip(points, points[1:]))


def overlap(a, b, tolerance=0.5):
    return a[0] + tolerance < b[2] and b[0] + tolerance < a[2] and \
        a[1] + tolerance < b[3] and b[1] + tolerance < a[3]


def label_faults(geometry, file):
    """The stub labels of a map that stand out of the panel of their stub's
    room, or over a room box, a panel's title or another label."""
    panels = next(p for p in geometry["panels"] if p["file"] == file)
    rooms = [r["box"] for r in geometry["rooms"] if r["file"] == file]
    labels = [a for a in geometry["labels"] if a["file"] == file]
    faults = []
    for i, label in enumerate(labels):
        what = (label["text"], [round(v) for v in label["box"]])
        home = [b for b in panels["boxes"] if inside(label["stub"], b, -1)]
        if len(home) != 1 or not all(inside(corner, home[0], 0) for corner in (
                label["box"][:2], label["box"][2:])):
            faults.append(("out of its panel",) + what)
        for room in rooms:
            if overlap(label["box"], room):
                faults.append(("over a room",) + what)
        for title in panels["titles"]:
            if overlap(label["box"], title):
                faults.append(("over a title",) + what)
        for other in labels[i + 1:]:
            if overlap(label["box"], other["box"]):
                faults.append(("over another label",) + what + (other["text"],))
    return faults


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        world = os.path.join(cls.tmp.name, "world")
        write_moor_world(world)
        page = page_of(world, 1)  # the exits that lead nowhere are errors
        cls.page_path = os.path.join(cls.tmp.name, "moor.html")
        with open(cls.page_path, "w") as f:
            f.write(with_script(page, MEASURE))
        profile = os.path.join(cls.tmp.name, "profile")
        geometry = dumped_json(chromium(["--dump-dom", "file://" + cls.page_path], profile),
                               "geometry")
        cls.rooms = {r["location"]: r for r in geometry["rooms"] if r["file"] == "moor.loc"}
        cls.exits = [e for e in geometry["exits"] if e["file"] == "moor.loc"]
        cls.labels = [a for a in geometry["labels"] if a["file"] == "moor.loc"]
        cls.shot = os.path.join(cls.tmp.name, "moor.png")
        chromium([f"--screenshot={cls.shot}", "file://" + cls.page_path], profile)
        keep(cls.shot)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def centre(self, location):
        box = self.rooms[location]["box"]
        return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)

    def test_each_room_drawn_once_and_none_overlap(self):
        self.assertEqual(sorted(self.rooms), [r[0] for r in MOOR])
        boxes = [r["box"] for r in self.rooms.values()]
        for i, a in enumerate(boxes):
            self.assertGreater(a[2] - a[0], 20)
            for b in boxes[i + 1:]:
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, (a, b))

    def test_each_exit_drawn_once_from_its_box_crossing_none(self):
        expected = set()
        for number, _, _, exits in MOOR:
            for key, target in re.findall(r"(\w+)='(\w+)'", exits):
                expected.add((number, key, target))
        exits = [e for e in self.exits if e["from"] is not None]
        drawn = [(e["from"], e["dir"], e["to"]) for e in exits]
        self.assertEqual(sorted(drawn), sorted(expected))
        for e in exits:
            points = e["points"]
            self.assertTrue(on_edge(points[0], self.rooms[e["from"]]["box"]), e)
            if "stub" in e["cls"].split():
                # Drawn as a stub at each end, labelled with a link there.
                self.assertLess(length_of(points), 30, e)
                self.assertIn("#" + self.rooms[e["to"]]["id"], {a["href"] for a in self.labels})
            elif e["to"] in self.rooms:
                self.assertTrue(on_edge(points[-1], self.rooms[e["to"]]["box"]), e)
        for e in self.exits:
            for room in self.rooms.values():
                for p in e["points"]:
                    self.assertFalse(inside(p, room["box"], 2), (e["from"], e["dir"], room))

    def test_up_down_in_out_are_labelled_stubs_at_both_ends(self):
        # 1 up to 6 and 6 down to 1: a stub at each, each a link to the other
        # room, no line between the levels.
        level = [e for e in self.exits if e["dir"] in ("up", "down") and e["to"] in self.rooms]
        self.assertEqual(sorted((e["from"], e["to"]) for e in level), [("1", "6"), ("6", "1")])
        for e in level:
            self.assertLess(length_of(e["points"]), 30, e)
        links = {(a["href"], a["text"]) for a in self.labels}
        self.assertIn(("#" + self.rooms["6"]["id"], "up to 6, Level 2"), links)
        self.assertIn(("#" + self.rooms["1"]["id"], "down to 1, Level 1"), links)
        # Every line of the drawing stays short or joins rooms next to each
        # other's level: none runs across the page.
        longest = max(length_of(e["points"]) for e in self.exits)
        self.assertLess(longest, 700)

    def test_an_exit_to_its_own_room_is_a_loop_on_it(self):
        loops = [e for e in self.exits if e["from"] == "7" and e["to"] == "7"]
        self.assertEqual(sorted(e["dir"] for e in loops), ["e", "w"])
        box = self.rooms["7"]["box"]
        for e in loops:
            self.assertIn("self-loop", e["cls"].split())
            self.assertTrue(on_edge(e["points"][0], box), e)
            self.assertTrue(on_edge(e["points"][-1], box), e)
            far = max(max(box[0] - x, x - box[2], box[1] - y, y - box[3]) for x, y in e["points"])
            self.assertTrue(8 < far < 30, far)

    def test_exits_that_are_not_bent_point_their_way(self):
        for e in self.exits:
            if e["dir"] not in STEPS or e["to"] not in self.rooms or (e["from"], e["dir"]) in BENT:
                continue
            if e["to"] == e["from"]:
                continue
            (ax, ay), (bx, by) = self.centre(e["from"]), self.centre(e["to"])
            sx, sy = STEPS[e["dir"]]
            cosine = ((bx - ax) * sx + (by - ay) * sy) / (math.hypot(bx - ax, by - ay) *
                                                          math.hypot(sx, sy))
            self.assertGreater(cosine, math.cos(math.radians(30)), e)
        # The loft's level stands beside the first, not on it.
        self.assertGreater(self.rooms["6"]["box"][0],
                           max(self.rooms[n]["box"][2] for n in "12345"))

    def test_red_stubs_stand_off_every_real_exit(self):
        dangling = [e for e in self.exits if "dangling" in e["cls"].split()]
        self.assertEqual(len(dangling), 2)
        for stub in dangling:
            for other in self.exits:
                if other is stub:
                    continue
                gap = min(math.dist(p, q) for p in stub["points"] for q in other["points"])
                self.assertGreater(gap, 3, (stub["from"], stub["dir"], other["from"],
                                            other["dir"]))

    def test_exit_kinds_and_room_outlines_in_the_report_colours(self):
        red, blue = "rgb(255, 0, 0)", "rgb(0, 0, 255)"
        for e in self.exits:
            if e["from"] is None:
                continue
            key = (e["from"], e["dir"], e["to"])
            classes = e["cls"].split()
            if e["to"] in ("99", "77"):
                self.assertIn("dangling", classes)
                self.assertEqual(e["stroke"], red)
                self.assertIn("dead-end", e["marker"])
                self.assertLess(length_of(e["points"]), 40, key)
            elif key in (("2", "e", "3"), ("4", "e", "5"), ("5", "s", "4")):
                self.assertIn("one-way", classes)
                self.assertEqual(e["stroke"], blue)
                self.assertIn("arrow", e["marker"])
            else:
                self.assertNotIn("one-way", classes, key)
                self.assertNotIn("dangling", classes, key)
                self.assertNotIn(e["stroke"], (red, blue), key)
            # Up, down, in and out dashed; a stub to nowhere solid whatever its way.
            self.assertEqual(e["dashes"] != "none",
                             e["dir"] in ("up", "down", "in", "out") and "dangling" not in classes,
                             key)
        self.assertIn("launch", self.rooms["1"]["cls"].split())
        # 3 and 5 have exits to nowhere (errors); 2 and 4 one-way exits.
        outlines = {n: r["stroke"] for n, r in self.rooms.items()}
        self.assertEqual(outlines["3"], red)
        self.assertEqual(outlines["5"], red)
        self.assertEqual(outlines["2"], blue)
        self.assertEqual(outlines["4"], blue)
        for n in "167":
            self.assertNotIn(outlines[n], (red, blue), n)

    def test_dangling_exits_show_red_on_screen(self):
        width, height, pixels = read_png(self.shot)
        dangling = [e for e in self.exits if "dangling" in e["cls"].split()]
        self.assertEqual(len(dangling), 2)
        for e in dangling:
            x, y = (round(c) for c in e["points"][-1])
            self.assertTrue(0 <= x < width and 0 <= y < height, (x, y))
            near = [pixels[y + dy][x + dx] for dy in range(-4, 5) for dx in range(-4, 5)
                    if 0 <= y + dy < height and 0 <= x + dx < width]
            red = sum(1 for r, g, b in near if r > 200 and g < 80 and b < 80)
            self.assertGreater(red, 20, (e["from"], e["dir"]))


# Names that run out of a box measured by character count: capitals, CJK,
# Hangul, accents written as a letter and a combining mark, and two long
# numbers that differ only at their end.
HARD_NAMES = [
    ("1", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
    ("2", "MOUNTAIN HALL OF THE GREAT KING BENEATH THE WORLD"),
    ("3", "東京都千代田区丸の内一丁目九番地の地下洞窟と古い坑道"),
    ("4", "깊은 동굴의 비밀 통로와 오래된 광산의 끝"),
    ("5", "Cafe\u0301 " * 9 + "Cafe\u0301"),
    ("123456789012345678901234567890", "Long Number"),
    ("123456789012345678901234567891", "Long Number Too"),
    ("8", "Ok"),
]
COMBINING = re.compile("[\u0300-\u036f]")


def simplified(points):
    """A sampled line with the points that lie on a straight run dropped."""
    kept = [points[0]]
    for here, after in zip(points[1:], points[2:]):
        (ax, ay), (bx, by), (cx, cy) = kept[-1], here, after
        if abs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) > 0.5 * math.dist(kept[-1], after):
            kept.append(here)
    kept.append(points[-1])
    return kept


def properly_cross(a, b, c, d):
    """Whether the insides of segments ab and cd cross (touching is not)."""
    def side(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = side(c, d, a), side(c, d, b), side(a, b, c), side(a, b, d)
    return d1 * d2 < -1e-6 and d3 * d4 < -1e-6


def crossings(lines):
    """Pairs of lines that cross, segments found by a grid of buckets."""
    cell = 100.0
    buckets = {}
    for index, line in enumerate(lines):
        for a, b in zip(line, line[1:]):
            for gx in range(int(min(a[0], b[0]) // cell), int(max(a[0], b[0]) // cell) + 1):
                for gy in range(int(min(a[1], b[1]) // cell), int(max(a[1], b[1]) // cell) + 1):
                    buckets.setdefault((gx, gy), []).append((index, a, b))
    pairs = set()
    for segments in buckets.values():
        for i, (li, a, b) in enumerate(segments):
            for lj, c, d in segments[i + 1:]:
                if li != lj and (min(li, lj), max(li, lj)) not in pairs and \
                        properly_cross(a, b, c, d):
                    pairs.add((min(li, lj), max(li, lj)))
    return len(pairs)


# Three rooms in a row, each with up, down, in and out to rooms of long
# numbers on other levels: eight labels about 200 px wide above and below
# a row 430 px wide, and more where those rooms lead back.
LONG = ["90000000000000000000000" + str(n) for n in range(1, 5)]
CROWDED = [
    ("1", "West", "", f"e='2' up='{LONG[0]}' down='{LONG[1]}' in='{LONG[2]}' out='{LONG[3]}'"),
    ("2", "Middle", "", f"w='1' e='3' up='{LONG[1]}' down='{LONG[2]}' in='{LONG[3]}' "
                        f"out='{LONG[0]}'"),
    ("3", "East", "", f"w='2' up='{LONG[2]}' down='{LONG[3]}' in='{LONG[0]}' out='{LONG[1]}'"),
] + [(number, "Far", "", f"up='1' down='2' in='3' out='1'") for number in LONG]


class CaveShapesTest(unittest.TestCase):
    """Generated caves of six shapes, drawn by the page in the browser: the
    exits that are not bent point their way within 30 degrees (98% on every
    map, 99.5% in all) and hardly any drawn lines cross (the benchmark
    compares the crossings with Graphviz's; the layout's own test checks
    the same measures without the page)."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        world = os.path.join(cls.tmp.name, "world")
        os.makedirs(world)
        measured = os.path.join(cls.tmp.name, "measured.json")
        subprocess.run([CAVE_WORLD, world, measured, "400", "11"], check=True, timeout=60)
        with open(measured) as f:
            cls.measured = json.load(f)
        # Beside them, for their stubs' labels: the example world, and a map
        # whose labels crowd a row and are wider than their rooms' panels.
        shutil.copy(os.path.join(EXAMPLES, "cave-world", "greyfen.loc"), world)
        write_world(world, {"crowded.loc": loc_file("Crowded", CROWDED, "")})
        cls.page_path = os.path.join(cls.tmp.name, "caves.html")
        with open(cls.page_path, "w") as f:
            f.write(with_script(page_of(world), MEASURE))
        geometry = dumped_json(chromium(["--dump-dom", "file://" + cls.page_path],
                                        os.path.join(cls.tmp.name, "profile")), "geometry")
        cls.geometry = geometry
        cls.rooms, cls.lines = {}, {}
        for r in geometry["rooms"]:
            cls.rooms.setdefault(r["file"], {})[r["location"]] = r["box"]
        for e in geometry["exits"]:
            cls.lines.setdefault(e["file"], []).append(simplified(e["points"]))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_exits_that_are_not_bent_point_their_way(self):
        self.assertEqual(sorted(self.measured), sorted(
            f for f in self.rooms if f not in ("space.loc", "greyfen.loc", "crowded.loc")))
        good = total = 0
        for file, exits in self.measured.items():
            boxes = self.rooms[file]
            centre = {n: ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) for n, b in boxes.items()}
            here = 0
            for source, key, target in exits:
                (ax, ay), (bx, by), (sx, sy) = centre[source], centre[target], STEPS[key]
                cosine = ((bx - ax) * sx + (by - ay) * sy) / (
                    math.hypot(bx - ax, by - ay) * math.hypot(sx, sy))
                here += cosine >= math.cos(math.radians(30))
            self.assertGreaterEqual(here, 0.98 * len(exits), file)
            good, total = good + here, total + len(exits)
        self.assertGreaterEqual(good, 0.995 * total)

    def test_few_drawn_lines_cross(self):
        for file, lines in self.lines.items():
            if file == "space.loc":
                continue
            # Graphviz's neato crosses 2 to 361 times on such maps of 800
            # rooms, dot up to 6,920; the layout at most 14.
            self.assertLessEqual(crossings(lines), len(self.rooms[file]) // 40, file)


    def test_stub_labels_stand_inside_their_panel_over_nothing(self):
        for file in self.rooms:
            self.assertEqual([], label_faults(self.geometry, file), file)
        labelled = {a["file"] for a in self.geometry["labels"]}
        # Labels in the example world, the crowded map and on generated maps.
        self.assertLessEqual({"greyfen.loc", "crowded.loc"}, labelled)
        self.assertGreater(len(labelled), 3)


class BoxTextTest(unittest.TestCase):
    """Text inside the boxes: measured in the browser."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        world = os.path.join(cls.tmp.name, "world")
        rooms = []
        numbers = [n for n, _ in HARD_NAMES]
        for i, (number, name) in enumerate(HARD_NAMES):
            exits = []
            if i > 0:
                exits.append(f"w='{numbers[i - 1]}'")
            if i + 1 < len(numbers):
                exits.append(f"e='{numbers[i + 1]}'")
            rooms.append((number, name, "A cave.", " ".join(exits)))
        write_world(world, {
            "space.loc": loc_file("Tarn Space", [("10", "High Orbit", "Stars.", "")], ""),
            "hard.loc": loc_file("Hard Names", rooms, " from='1' to='Tarn.Tarn Space.10'")})
        page = page_of(world)
        cls.page_path = os.path.join(cls.tmp.name, "names.html")
        with open(cls.page_path, "w") as f:
            f.write(with_script(page, MEASURE))
        profile = os.path.join(cls.tmp.name, "profile")
        geometry = dumped_json(chromium(["--dump-dom", "file://" + cls.page_path], profile),
                               "geometry")
        cls.rooms = {r["location"]: r for r in geometry["rooms"] if r["file"] == "hard.loc"}
        shot = os.path.join(cls.tmp.name, "names.png")
        chromium([f"--screenshot={shot}", "file://" + cls.page_path], profile)
        keep(shot)
        cls.page = page

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_text_stays_inside_its_box(self):
        self.assertEqual(sorted(self.rooms), sorted(n for n, _ in HARD_NAMES))
        for number, room in self.rooms.items():
            left, top, right, bottom = room["box"]
            for t in room["texts"]:
                x0, y0, x1, y1 = t["box"]
                self.assertTrue(left + 1 <= x0 and x1 <= right - 1, (number, t, room["box"]))
                self.assertTrue(top <= y0 and y1 <= bottom, (number, t, room["box"]))

    def test_numbers_whole_and_names_cut_only_between_characters(self):
        for number, name in HARD_NAMES:
            texts = [t["text"] for t in self.rooms[number]["texts"]]
            self.assertEqual(texts[0].removeprefix("\u25b2 "), number)
            shown = " ".join(texts[1:])
            cut = shown.endswith("\u2026")
            shown = shown.removesuffix("\u2026")
            # Lines broken at blanks, or inside a word too long for a line.
            flat, whole = shown.replace(" ", ""), name.replace(" ", "")
            self.assertTrue(whole.startswith(flat), (number, shown))
            self.assertEqual(cut, flat != whole, (number, shown))
            if cut:
                self.assertIsNone(COMBINING.match(whole[len(flat):]), (number, shown))
        # The full name is in the page's text (the rooms listed as text), so
        # the browser's find finds it.
        for _, name in HARD_NAMES:
            self.assertIn(name, self.page)


class PrintTest(unittest.TestCase):
    def test_printed_cave_world_holds_every_room(self):
        pdftotext = shutil.which("pdftotext")
        self.assertIsNotNone(pdftotext, "pdftotext (poppler-utils) is needed")
        world = os.path.join(EXAMPLES, "cave-world")
        with tempfile.TemporaryDirectory() as tmp:
            page_path = os.path.join(tmp, "cave.html")
            with open(page_path, "w") as f:
                f.write(page_of(world))
            pdf = os.path.join(tmp, "cave.pdf")
            printed = chromium(["--no-pdf-header-footer", f"--print-to-pdf={pdf}",
                                "file://" + page_path], os.path.join(tmp, "profile"))
            self.assertTrue(os.path.exists(pdf), printed.stderr.decode()[-2000:])
            keep(pdf)
            text = subprocess.run([pdftotext, pdf, "-"], capture_output=True, check=True,
                                  timeout=60).stdout.decode()
        # Each level on a page of its own: the drawings' pages are those with
        # a level's label.
        drawn = [p for p in text.split("\f") if re.search(r"\bLevel \d", p)]
        panels = sum(len(re.findall(r"^Level \d+$", p, re.M)) for p in drawn)
        self.assertGreaterEqual(len(drawn), 4)  # three levels of caves, one of space
        self.assertGreaterEqual(panels, 4)
        words = set(" ".join(drawn).split())
        for name in sorted(os.listdir(world)):
            with open(os.path.join(world, name), encoding="utf-8") as f:
                source = f.read()
            rooms = re.findall(r"<location num='([^']*)'>\s*<name>([^<]*)</name>", source)
            self.assertTrue(rooms, name)
            for number, room_name in rooms:
                self.assertIn(number, words, (name, number))
                for word in room_name.split():
                    self.assertIn(word, words, (name, number, room_name))


CONTRAST = """<script>
(() => {
  for (const d of document.querySelectorAll('details')) d.open = true;
  dispatchEvent(new Event('beforeprint'));
  const channel = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  const lum = (c) => { const [r, g, b] = c.match(/[\\d.]+/g).map(Number).map(channel);
                       return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
                            return (x + 0.05) / (y + 0.05); };
  const clear = (c) => c === 'transparent' || /rgba\\(.*, 0\\)$/.test(c);
  const background = (el) => {
    for (let e = el; e; e = e.parentElement) {
      const c = getComputedStyle(e).backgroundColor;
      if (!clear(c)) return c;
    }
    return 'rgb(255, 255, 255)';
  };
  const out = {dark: matchMedia('(prefers-color-scheme: dark)').matches,
               page: background(document.body), texts: []};
  for (const el of document.querySelectorAll('body *')) {
    if (el.closest('svg, script, style, noscript, pre')) continue;
    const own = [...el.childNodes].some(n => n.nodeType === 3 && n.data.trim());
    if (!own || !el.getClientRects().length) continue;
    const fg = getComputedStyle(el).color;
    out.texts.push({what: el.tagName + ' ' + el.className + ' ' + el.textContent.slice(0, 30),
                    ratio: ratio(fg, background(el))});
  }
  for (const t of document.querySelectorAll('svg.map text')) {
    const g = t.closest('g[data-location]');
    const fg = getComputedStyle(t).fill;
    // Room text on its box; other text on the panel or, past it, the drawing's ground.
    const grounds = g ? [getComputedStyle(g.querySelector('rect')).fill]
                      : [getComputedStyle(t.closest('svg').querySelector('rect.panel')).fill,
                         background(t.closest('div.drawing'))];
    out.texts.push({what: 'svg ' + (t.getAttribute('class') || '') + ' ' + t.textContent,
                    ratio: Math.min(...grounds.map(b => ratio(fg, b)))});
  }
  const pre = document.createElement('pre');
  pre.id = 'contrast';
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
})();
</script>"""


class ThemeTest(unittest.TestCase):
    """Every text at 4.5:1 or more against what it stands on, light and dark."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        world = os.path.join(cls.tmp.name, "world")
        write_moor_world(world)
        cls.page_path = os.path.join(cls.tmp.name, "theme.html")
        with open(cls.page_path, "w") as f:
            f.write(with_script(page_of(world), CONTRAST))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def contrast(self, flags, name):
        profile = os.path.join(self.tmp.name, "profile-" + name)
        dumped = chromium(flags + ["--dump-dom", "file://" + self.page_path], profile)
        shot = os.path.join(self.tmp.name, f"theme-{name}.png")
        chromium(flags + [f"--screenshot={shot}", "file://" + self.page_path], profile)
        keep(shot)
        return dumped_json(dumped, "contrast")

    def check(self, result):
        self.assertGreater(len(result["texts"]), 30)
        low = [(t["what"], round(t["ratio"], 2)) for t in result["texts"] if t["ratio"] < 4.5]
        self.assertEqual(low, [])

    def test_light_theme(self):
        result = self.contrast([], "light")
        self.assertFalse(result["dark"])
        self.check(result)

    def test_dark_theme(self):
        result = self.contrast(["--force-dark-mode", "--blink-settings=preferredColorScheme=0"],
                               "dark")
        self.assertTrue(result["dark"])
        self.check(result)


VIEWER = """<script>
(() => {
  const out = {};
  // Search: by name across maps, by number first.
  const input = document.getElementById('find');
  out.finderShown = !document.getElementById('finder').hidden;
  const results = (query, then) => {
    input.value = query;
    input.dispatchEvent(new Event('input'));
    setTimeout(() => then([...document.querySelectorAll('#found a')].map(
        a => [a.textContent, a.getAttribute('href')])), 400);
  };
  results('attic', (byName) => {
    out.byName = byName;
    results('1', (byNumber) => {
      out.byNumber = byNumber;
      // Fit to screen: the whole drawing within its frame (drawn first: it
      // may be far from the screen).
      dispatchEvent(new Event('beforeprint'));
      const frame = document.querySelector('section[data-file="wide.loc"] div.drawing');
      const fit = frame.previousElementSibling.querySelector('button');
      fit.click();
      const svg = frame.querySelector('svg.map');
      out.fit = {label: fit.textContent, svg: [+svg.getAttribute('width'),
                 +svg.getAttribute('height')], frame: [frame.clientWidth, innerHeight]};
      const pre = document.createElement('pre');
      pre.id = 'viewer';
      pre.textContent = JSON.stringify(out);
      document.body.appendChild(pre);
    });
  });
})();
</script>"""


class ViewerTest(unittest.TestCase):
    """Search by number or name, and fit to the screen, in the browser."""

    def test_search_and_fit(self):
        with tempfile.TemporaryDirectory() as tmp:
            world = os.path.join(tmp, "world")
            # A wide map, so that fitting it shrinks it.
            wide = [(str(n), f"Hall {n}", "x", " ".join(
                ([f"w='{n - 1}'"] if n > 1 else []) + ([f"e='{n + 1}'"] if n < 30 else [])))
                for n in range(1, 31)]
            write_moor_world(world, {
                "wide.loc": loc_file("Wide", wide, " from='1' to='Tarn.Tarn Space.10'")})
            page_path = os.path.join(tmp, "viewer.html")
            with open(page_path, "w") as f:
                f.write(with_script(page_of(world), VIEWER))
            viewer = dumped_json(chromium(["--virtual-time-budget=5000", "--dump-dom",
                                           "file://" + page_path], os.path.join(tmp, "p")),
                                 "viewer")
        self.assertTrue(viewer["finderShown"])
        self.assertEqual([text for text, _ in viewer["byName"]], ["7 Attic"])
        self.assertTrue(viewer["byName"][0][1].startswith("#"))
        # The rooms numbered 1 first (one per map), then those starting with 1.
        numbers = [text.split()[0] for text, _ in viewer["byNumber"]]
        self.assertEqual(numbers[:2], ["1", "1"])
        self.assertIn("10", numbers)
        fit = viewer["fit"]
        self.assertEqual(fit["label"], "Fit")
        self.assertLessEqual(fit["svg"][0], fit["frame"][0])
        self.assertGreater(fit["svg"][0], fit["frame"][0] / 3)
        self.assertLessEqual(fit["svg"][1], fit["frame"][1])


def gen_world_map(index, rooms, row=25):
    """A map as bench/gen_world writes it: a grid of two-way exits, one exit
    to nowhere, one without a way back."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f"<kestrane-map title='Shire {index}' from='1' to='Gen.Gen Space.{index}'>"]
    for r in range(1, rooms + 1):
        col = (r - 1) % row
        exits = []
        if r > row:
            exits.append(f"n='{r - row}'")
        if r + row <= rooms:
            exits.append(f"s='{r + row}'")
        if col + 1 < row and r + 1 <= rooms:
            exits.append(f"e='{r + 1}'")
        if col > 0:
            exits.append(f"w='{r - 1}'")
        if r == rooms // 2:
            exits.append(f"ne='{rooms + 1000}'")
        if r == rooms // 3:
            exits.append("sw='1'")
        lines += [f"<location num='{r}'>", f"<name>moss stone {r}</name>",
                  "<desc>The moss and stone lie about here.</desc>",
                  f"<exits {' '.join(exits)}/>", "</location>"]
    lines.append("</kestrane-map>")
    return ("\r".join(lines) + "\r").encode()


TIMING = """<script>
(() => {
  const parsed = performance.now();
  addEventListener('load', () => {
    const loaded = performance.now();
    // A link to a room of the last map, which is far from the screen.
    const sections = document.querySelectorAll('section.map-file');
    const link = document.createElement('a');
    link.href = '#' + sections[sections.length - 1].id + '-r0';
    document.body.append(link);
    link.click();
    const linked = performance.now() - loaded;
    const pre = document.createElement('pre');
    pre.id = 'timing';
    pre.textContent = JSON.stringify({parsed, loaded, linked,
      maps: document.querySelectorAll('section.map-file').length,
      drawn: document.querySelectorAll('svg.map').length});
    document.body.appendChild(pre);
  });
})();
</script>"""


class BigWorldTest(unittest.TestCase):
    """The 200-map world of the benchmark (100,000 rooms): its page opens in
    Chromium. The times are printed, a figure for the benchmark's table."""

    def test_two_hundred_maps_open(self):
        with tempfile.TemporaryDirectory() as tmp:
            world = os.path.join(tmp, "world")
            files = {"space.loc": loc_file(
                "Gen Space", [(str(m), f"Orbit over Shire {m}", "Stars.", "")
                              for m in range(1, 201)], "")}
            for m in range(1, 201):
                files[f"shire{m:04}.loc"] = gen_world_map(m, 500)
            write_world(world, files)
            page = page_of(world, 1)
            page_path = os.path.join(tmp, "big.html")
            with open(page_path, "w") as f:
                f.write(with_script(page, TIMING))
            profile = os.path.join(tmp, "profile")
            started = time.monotonic()
            timing = dumped_json(chromium(["--dump-dom", "file://" + page_path], profile),
                                 "timing")
            dump_seconds = time.monotonic() - started
            shot = os.path.join(tmp, "big.png")
            started = time.monotonic()
            chromium([f"--screenshot={shot}", "file://" + page_path], profile)
            shot_seconds = time.monotonic() - started
            keep(shot)
            empty = os.path.join(tmp, "empty.html")
            with open(empty, "w") as f:
                f.write("<!DOCTYPE html><title>empty</title>")
            started = time.monotonic()
            chromium([f"--screenshot={shot}", "file://" + empty], profile)
            empty_seconds = time.monotonic() - started
        self.assertEqual(timing["maps"], 201)
        self.assertGreaterEqual(timing["drawn"], 1)
        sys.stderr.write(
            f"\n200-map page: {len(page.encode()) / 1e6:.1f} MB; in Chromium parsed in "
            f"{timing['parsed'] / 1000:.2f} s, loaded in {timing['loaded'] / 1000:.2f} s, a map "
            f"far down drawn when linked to in {timing['linked'] / 1000:.2f} s; "
            f"whole run to a screenshot {shot_seconds:.2f} s (an empty page "
            f"{empty_seconds:.2f} s), to the dumped page {dump_seconds:.2f} s\n")


if __name__ == "__main__":
    unittest.main()
