#!/usr/bin/env python3
"""zelvor-check --format=html: the page is well-formed HTML (parsed strictly
by html5lib, not by our code, with script off: as a browser without script
sees it), escapes what maps hold and keeps it apart from its own text,
allows no script or style but its own and fetches nothing, carries the data
attributes tools read, lists the maps worst first and each room's exits as
text, and is written for maps without named locations and for very large
ones.

    page_test.py ZELVOR_CHECK
"""
import base64
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import unittest

import html5lib

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("ZELVOR_CHECK", "zelvor-check")
SVG = "{http://www.w3.org/2000/svg}"


def loc_file(title, rooms, header_extra=" from='1' to='Tarn.Tarn Space.10'"):
    """A map file: rooms are (number, name, desc, exits) with exits as text."""
    lines = ["<?xml ?>", f"<kestrane-map title='{title}'{header_extra}>"]
    for number, name, desc, exits in rooms:
        lines.append(f"<location num='{number}'>")
        if name is not None:
            lines.append(f"<name>{name}</name>")
        lines.append(f"<desc>{desc}</desc>")
        lines.append(f"<exits {exits}/>")
        lines.append("</location>")
    lines.append("</kestrane-map>")
    return "\r".join(lines).encode() + b"\r"


SPACE = loc_file("Tarn Space", [("10", "High Orbit", "Stars.", "")], header_extra="")


def write_world(folder, files):
    for name, data in files.items():
        with open(os.path.join(os.fsencode(folder), name), "wb") as f:
            f.write(data)


def run(folder, fmt="html"):
    return subprocess.run([CHECK, f"--format={fmt}", folder], capture_output=True, timeout=600)


def parse(page):
    # strict: any parse error raises.
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    return parser.parse(page)


def text(element):
    return "".join(element.itertext())


def sections(doc):
    return {s.get("data-file"): s for s in doc.iter("section") if s.get("data-file") is not None}


class PageTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def page(self, files):
        write_world(self.folder, files)
        result = run(self.folder)
        self.assertEqual(result.stderr, b"")
        return result, parse(result.stdout)

    def test_exits_carry_the_rules_judgement(self):
        # 1 -n- 2 and 1 -up- 4 both ways; 2 e to 3 and 3 n to 2 without a
        # way back (2's west and 3's south are not there); 3 w and 4 out lead
        # nowhere.
        _, doc = self.page({
            b"space.loc": SPACE,
            b"moor.loc": loc_file("Moor", [
                ("1", "Pad", "Flat.", "n='2' up='4'"),
                ("2", "Path", "Mud.", "s='1' e='3'"),
                ("3", "Hut", "Dry.", "w='99' n='2'"),
                ("4", "Loft", "Dusty.", "down='1' out='77'"),
            ]),
        })
        moor = sections(doc)["moor.loc"]
        rooms = [g.get("data-location") for g in moor.iter() if g.get("data-location")]
        self.assertEqual(sorted(rooms), ["1", "2", "3", "4"])
        exits = {(e.get("data-from"), e.get("data-dir"), e.get("data-to")):
                 (e.get("class") or "").split()
                 for e in moor.iter() if e.get("data-from") is not None}
        self.assertEqual(set(exits), {("1", "n", "2"), ("1", "up", "4"), ("2", "s", "1"),
                                      ("2", "e", "3"), ("3", "w", "99"), ("3", "n", "2"),
                                      ("4", "down", "1"), ("4", "out", "77")})
        for key, classes in exits.items():
            self.assertEqual("dangling" in classes, key[2] in ("99", "77"), key)
            self.assertEqual("one-way" in classes, key in (("2", "e", "3"), ("3", "n", "2")), key)
        # Findings link to the rooms they are about.
        links = {a.get("href") for a in moor.iter("a")}
        anchors = {g.get("id") for g in moor.iter() if g.get("data-location")}
        self.assertTrue(links)
        self.assertTrue(links <= {"#" + a for a in anchors})
        self.assertIn("ZV401", text(moor))
        self.assertIn("ZV501", text(moor))

    def test_map_text_is_escaped(self):
        title = "<script>alert(1)</script> & \"q\" 'a'"
        name = "Bad\x01Name <i>"
        desc = "</title><b>bold</b> &amp; \x1b[31m"
        bad_name = b"caf\xe9.loc"  # a file name that is not UTF-8
        _, doc = self.page({
            b"space.loc": SPACE,
            bad_name: loc_file(title.replace("'", "&#39;"), [("1", name, desc, "n='1'")]),
        })
        # The page's own script alone.
        scripts = list(doc.iter("script"))
        self.assertEqual(len(scripts), 1)
        self.assertNotIn("alert", scripts[0].text)
        self.assertEqual([e for e in doc.iter("i")] +
                         [e for e in doc.iter("b") if text(e) == "bold"], [])
        files = sections(doc)
        self.assertIn("caf\ufffd.loc", files)
        section = files["caf\ufffd.loc"]
        room = next(g for g in section.iter() if g.get("data-location") == "1")
        tooltip = text(next(room.iter(SVG + "title")))
        # The map reader blanks angle brackets out of names and descriptions;
        # the header keeps them.
        self.assertIn("Bad\ufffdName  i", [text(t) for t in room.iter(SVG + "text")])
        self.assertIn(" b bold /b  &amp; \ufffd[31m", tooltip)
        self.assertIn("<script>alert(1)</script>", text(section.find("h3")))

    def test_policy_allows_only_the_pages_own_script_and_style_and_no_fetch(self):
        _, doc = self.page({b"space.loc": SPACE,
                            b"moor.loc": loc_file("Moor", [("1", "Pad", "Flat.", "n='2'")])})
        metas = [m for m in doc.iter("meta") if m.get("http-equiv") == "Content-Security-Policy"]
        self.assertEqual(len(metas), 1)
        policy = dict((part.split()[0], part.split()[1:])
                      for part in metas[0].get("content").split(";") if part.strip())
        self.assertEqual(policy["default-src"], ["'none'"])

        def source(element):
            digest = hashlib.sha256(element.text.encode()).digest()
            return "'sha256-" + base64.b64encode(digest).decode() + "'"
        scripts, styles = list(doc.iter("script")), list(doc.iter("style"))
        self.assertEqual(policy["script-src"], [source(e) for e in scripts])
        self.assertEqual(policy["style-src"], [source(e) for e in styles])
        for e in doc.iter():
            for name, value in e.attrib.items():
                self.assertNotIn(name, ("style", "src"), e.tag)
                self.assertFalse(name.startswith("on"), (e.tag, name))
                if name.endswith("href"):
                    self.assertTrue(value.startswith("#"), value)
        for style in styles:
            self.assertNotRegex(style.text, r"@import|url\((?!#)")

    def test_map_text_is_isolated_from_the_pages_text(self):
        rlo = "\u202e"
        _, doc = self.page({
            b"space.loc": SPACE,
            b"moor.loc": loc_file(f"Moor{rlo}", [
                (f"1{rlo}", f"Pad{rlo}", "Flat.", f"n='2' up='2{rlo}'"),
                ("2", "Path", "Mud.", f"s='1{rlo}'"),
                (f"2{rlo}", "Loft", "Dusty.", f"down='1{rlo}'"),
            ]),
        })
        parents = {child: parent for parent in doc.iter() for child in parent}
        held = 0
        for e in doc.iter():
            if e.tag in ("title", SVG + "title", "script", "style") or not isinstance(e.tag, str):
                continue
            for piece, owner in ((e.text, e), (e.tail, parents.get(e))):
                if not piece or rlo not in piece or owner is None:
                    continue
                held += 1
                if owner.tag.startswith(SVG):
                    # Drawn text: one piece of map text to an element, or a
                    # span of its own in a stub's label.
                    self.assertTrue(owner.tag != SVG + "text" or rlo in (owner.text or ""), owner)
                    continue
                self.assertEqual(owner.tag, "bdi", (piece, owner.tag))
        self.assertGreater(held, 6)

    def test_overview_lists_every_map_worst_first(self):
        _, doc = self.page({
            b"space.loc": SPACE,
            b"a.loc": loc_file("Calm", [("1", "A", "x", "")]),
            b"b.loc": loc_file("Broken", [("1", "A", "x", "n='7' s='8'")]),
            b"c.loc": loc_file("Lonely", [("1", "A", "x", "n='2'"), ("2", "B", "y", "")]),
        })
        table = next(t for t in doc.iter("table") if "overview" in (t.get("class") or ""))
        rows = [[text(td).strip() for td in tr.iter("td")] for tr in table.iter("tr")][1:]
        self.assertEqual([r[0] for r in rows], ["Broken", "Lonely", "Calm", "Tarn Space"])
        self.assertEqual(rows[0][2:], ["2", "0", "1"])
        self.assertEqual(rows[1][2:], ["0", "1", "2"])
        ids = {s.get("id") for s in sections(doc).values()}
        self.assertEqual({a.get("href")[1:] for a in table.iter("a")}, ids)

    def test_each_rooms_exits_listed_as_text(self):
        _, doc = self.page({
            b"space.loc": SPACE,
            b"moor.loc": loc_file("Moor", [
                ("1", "Pad", "Flat.", "n='2' up='3' w='99'"),
                ("2", "Path", "Mud.", "s='1' e='2'"),
                ("3", "Loft", "Dusty.", ""),
            ]),
        })
        moor = sections(doc)["moor.loc"]
        lists = [d for d in moor.iter("details") if "rooms" in (d.get("class") or "")]
        self.assertEqual(len(lists), 1)
        items = {text(li.find("a")): " ".join(text(li).split()) for li in lists[0].iter("li")}
        self.assertEqual(items["1"], "1 Pad: north to 2; west to 99, leads nowhere; "
                                     "up to 3, no way back")
        self.assertEqual(items["2"], "2 Path: east to 2, no way back, its own room; south to 1")
        self.assertEqual(items["3"], "3 Loft: no exits")
        anchors = {g.get("id") for g in moor.iter() if g.get("data-location")}
        self.assertTrue({li.find("a").get("href")[1:] for li in lists[0].iter("li")} <= anchors)

    def test_exit_status_is_that_of_the_other_formats(self):
        write_world(self.folder, {b"space.loc": SPACE,
                                  b"a.loc": loc_file("Alpha", [("1", "A", "x", "n='5'")])})
        self.assertEqual(run(self.folder).returncode, run(self.folder, "gcc").returncode)
        self.assertEqual(run(self.folder).returncode, 1)
        missing = subprocess.run([CHECK, "--format=html", os.path.join(self.folder, "none")],
                                 capture_output=True, timeout=60)
        self.assertEqual(missing.returncode, 2)
        parse(missing.stdout)  # still a whole page

    def test_line_feed_only_maps_are_named_on_the_page(self):
        write_world(self.folder, {b"space.loc": SPACE,
                                  b"lf.loc": loc_file("Lf", [("1", "A", "x", "")]).replace(
                                      b"\r", b"\n")})
        doc = parse(run(self.folder).stdout)
        notes = {name: [text(p) for p in s.iter("p") if p.get("class") == "line-ends"]
                 for name, s in sections(doc).items()}
        self.assertEqual(notes["space.loc"], [])
        self.assertEqual(len(notes["lf.loc"]), 1)
        self.assertIn("*.loc -text", notes["lf.loc"][0])

    def test_map_without_named_locations_gives_a_page(self):
        _, doc = self.page({b"space.loc": SPACE,
                            b"empty.loc": loc_file("Empty", [("1", None, "x", "n='2'")]),
                            b"bare.loc": b"nothing here\r"})
        files = sections(doc)
        for name in ("empty.loc", "bare.loc"):
            self.assertIn("No named location", text(files[name]))

    def test_twenty_thousand_rooms_give_a_page(self):
        rooms = []
        width = 150
        for r in range(1, 20001):
            exits = []
            if r > width:
                exits.append(f"n='{r - width}'")
            if r + width <= 20000:
                exits.append(f"s='{r + width}'")
            if r % width != 1:
                exits.append(f"w='{r - 1}'")
            if r % width != 0:
                exits.append(f"e='{r + 1}'")
            rooms.append((str(r), f"Room {r}", "A cave.", " ".join(exits)))
        _, doc = self.page({b"space.loc": SPACE, b"big.loc": loc_file("Big", rooms)})
        big = sections(doc)["big.loc"]
        places = [g.get("transform") for g in big.iter() if g.get("data-location")]
        self.assertEqual(len(places), 20000)
        self.assertEqual(len(set(places)), 20000)  # one cell each


if __name__ == "__main__":
    unittest.main()
