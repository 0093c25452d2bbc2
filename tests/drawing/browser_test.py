#!/usr/bin/env python3
"""The page in a real browser: headless Chromium renders the page of a small
world; a script added to it writes the drawn geometry into the page, which
Chromium dumps; a screenshot shows the colours.

Checked: each room one element, no two rooms overlap; every exit starts on
its room's box and (but dangling ones) ends on its target's; no exit crosses
a room box; exits that are not bent point their way; one-way exits are blue
with an arrowhead, dangling ones red stubs, up/down/in/out dashed; rooms
with findings outlined in the report's colours; dangling stubs show red on
screen.

    browser_test.py ZELVOR_CHECK CHROMIUM
"""
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

CHECK, CHROMIUM = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
WINDOW = (1400, 1600)

# A small world: a square of four rooms and one east of it, a bent exit (5's
# south leads to 4, which is west of it), one-way exits (2 east to 3, whose
# west leads nowhere; 4 east to 5 and back by the bent exit), two exits that
# lead nowhere, and a loft reached by up, with a room north of it.
MOOR = [
    ("1", "Landing Pad", "Scorched stone.", "n='2' e='4' up='6'"),
    ("2", "North Gate", "Open gate.", "s='1' e='3'"),
    ("3", "Peat Cuttings", "Black earth.", "s='4' w='99'"),
    ("4", "Bog Edge", "Reeds.", "w='1' n='3' e='5'"),
    ("5", "Old Well", "Deep.", "s='4' out='77'"),
    ("6", "Loft", "Dusty.", "down='1' n='7'"),
    ("7", "Attic", "Low beams.", "s='6'"),
]
BENT = {("5", "s")}  # 4 is west of 5 by the other exits


def loc_file(title, rooms, header):
    lines = ["<?xml ?>", f"<kestrane-map title='{title}'{header}>"]
    for number, name, desc, exits in rooms:
        lines += [f"<location num='{number}'>", f"<name>{name}</name>", f"<desc>{desc}</desc>",
                  f"<exits {exits}/>", "</location>"]
    lines.append("</kestrane-map>")
    return ("\r".join(lines) + "\r").encode()


MEASURE = """<script>
(() => {
  const point = (p, m) => { const q = new DOMPoint(p.x, p.y).matrixTransform(m);
                            return [q.x + scrollX, q.y + scrollY]; };
  const out = {rooms: [], exits: []};
  for (const section of document.querySelectorAll('section[data-file]')) {
    const file = section.dataset.file;
    for (const g of section.querySelectorAll('[data-location]')) {
      const rect = g.querySelector('rect');
      const r = rect.getBoundingClientRect();
      out.rooms.push({file, location: g.dataset.location, cls: g.getAttribute('class') || '',
                      box: [r.left + scrollX, r.top + scrollY,
                            r.right + scrollX, r.bottom + scrollY],
                      stroke: getComputedStyle(rect).stroke});
    }
    for (const path of section.querySelectorAll('[data-from]')) {
      const m = path.getScreenCTM();
      const length = path.getTotalLength();
      const points = [];
      for (let s = 0; s < length; s += 2) points.push(point(path.getPointAtLength(s), m));
      points.push(point(path.getPointAtLength(length), m));
      const style = getComputedStyle(path);
      out.exits.push({file, from: path.dataset.from, dir: path.dataset.dir, to: path.dataset.to,
                      cls: path.getAttribute('class') || '', points, stroke: style.stroke,
                      marker: style.markerEnd, dashes: style.strokeDasharray});
    }
  }
  const pre = document.createElement('pre');
  pre.id = 'geometry';
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
})();
</script>"""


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


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        world = os.path.join(cls.tmp.name, "world")
        os.mkdir(world)
        files = {"space.loc": loc_file("Tarn Space", [("10", "High Orbit", "Stars.", "")], ""),
                 "moor.loc": loc_file("Moor", MOOR, " from='1' to='Tarn.Tarn Space.10'")}
        for name, data in files.items():
            with open(os.path.join(world, name), "wb") as f:
                f.write(data)
        result = subprocess.run([CHECK, "--format=html", world], capture_output=True, timeout=60)
        assert result.returncode == 1, result  # the exits that lead nowhere are errors
        page = result.stdout.decode()
        cls.page_path = os.path.join(cls.tmp.name, "page.html")
        with open(cls.page_path, "w") as f:
            f.write(page.replace("</body>", MEASURE + "</body>"))
        profile = os.path.join(cls.tmp.name, "profile")
        dumped = chromium(["--dump-dom", "file://" + cls.page_path], profile)
        found = re.search(r'<pre id="geometry">(.*?)</pre>', dumped.stdout.decode(), re.S)
        assert found, dumped.stderr.decode()[-2000:]
        geometry = json.loads(found.group(1).replace("&amp;", "&").replace("&lt;", "<")
                              .replace("&gt;", ">"))
        cls.rooms = {r["location"]: r for r in geometry["rooms"] if r["file"] == "moor.loc"}
        cls.exits = [e for e in geometry["exits"] if e["file"] == "moor.loc"]
        cls.shot = os.path.join(cls.tmp.name, "page.png")
        chromium([f"--screenshot={cls.shot}", "file://" + cls.page_path], profile)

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

    def test_each_exit_drawn_once_from_box_to_box_crossing_none(self):
        expected = set()
        for number, _, _, exits in MOOR:
            for key, target in re.findall(r"(\w+)='(\w+)'", exits):
                expected.add((number, key, target))
        drawn = [(e["from"], e["dir"], e["to"]) for e in self.exits]
        self.assertEqual(sorted(drawn), sorted(expected))
        for e in self.exits:
            points = e["points"]
            self.assertTrue(on_edge(points[0], self.rooms[e["from"]]["box"]), e)
            if e["to"] in self.rooms:
                self.assertTrue(on_edge(points[-1], self.rooms[e["to"]]["box"]), e)
            for room in self.rooms.values():
                for p in points:
                    self.assertFalse(inside(p, room["box"], 2), (e["from"], e["dir"], room))

    def test_exits_that_are_not_bent_point_their_way(self):
        for e in self.exits:
            if e["dir"] not in STEPS or e["to"] not in self.rooms or (e["from"], e["dir"]) in BENT:
                continue
            (ax, ay), (bx, by) = self.centre(e["from"]), self.centre(e["to"])
            sx, sy = STEPS[e["dir"]]
            cosine = ((bx - ax) * sx + (by - ay) * sy) / (math.hypot(bx - ax, by - ay) *
                                                          math.hypot(sx, sy))
            self.assertGreater(cosine, math.cos(math.radians(30)), e)
        # The loft's level stands beside the first, not on it.
        self.assertGreater(self.rooms["6"]["box"][0],
                           max(self.rooms[n]["box"][2] for n in "12345"))

    def test_exit_kinds_and_room_outlines_in_the_report_colours(self):
        red, blue = "rgb(255, 0, 0)", "rgb(0, 0, 255)"
        for e in self.exits:
            key = (e["from"], e["dir"], e["to"])
            classes = e["cls"].split()
            if e["to"] in ("99", "77"):
                self.assertIn("dangling", classes)
                self.assertEqual(e["stroke"], red)
                self.assertIn("dead-end", e["marker"])
                length = sum(math.dist(p, q) for p, q in zip(e["points"], e["points"][1:]))
                self.assertLess(length, 40, key)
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


if __name__ == "__main__":
    unittest.main()
