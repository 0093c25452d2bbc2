#!/usr/bin/env python3
"""random_worlds.py OUT N SEED: N small random map worlds, OUT/w0000 and on.

Rooms whose exits often lead nowhere or one way, odd and repeated location
numbers, stray and unclosed lines, directives, CR, CRLF and LF line ends,
Latin-1 bytes, files that are no map files: worlds for compare_reports, whose
reports reach most rules. The same arguments give the same worlds."""
import os, random, sys

out, n, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rnd = random.Random(seed)
DIRS = ["n", "s", "e", "w", "ne", "nw", "se", "sw", "u", "d", "in", "out", "up", "x", "N", ""]
def num():
    r = rnd.random()
    if r < 0.8: return str(rnd.randint(1, 12))
    return rnd.choice(["07", "", " 3", "3 ", "a", "1.5", "é", "100", "'", "<2>"])
def junk():
    return rnd.choice(["", " ", "hello", "<b>", "&amp;", "é ü", "\t", "<!-- c -->", "'x'", "\x01", "\xff"])
def location(k):
    lines = []
    nm = num() if rnd.random() < 0.3 else str(k)
    lines.append(rnd.choice(["<location num='%s' flags='%s'>", "  <location num='%s' f='%s'>", "<location num=%s %s>"]) % (nm, rnd.choice(["", "dark", "a'b"])))
    if rnd.random() < 0.9:
        lines.append(rnd.choice(["<name>%s</name>", "<name>%s", "  <name> %s </name> ", "<name>%s</name> x"]) % rnd.choice(["Hall", "Big Room", "a /name b", "x", "", "In Out"]))
    for _ in range(rnd.randint(0, 3)):
        lines.append(rnd.choice(["<desc>%s</desc>", "<desc>%s", "<desc>%s /desc</desc>"]) % rnd.choice(["A room.", "", "word word", "<i>x</i>"]))
    if rnd.random() < 0.85:
        ex = " ".join("%s='%s'" % (rnd.choice(DIRS), num()) for _ in range(rnd.randint(0, 5)))
        lines.append(rnd.choice(["<exits %s/>", "<exits %s />", "  <exits %s>", "<exits  %s/> "]) % ex)
    if rnd.random() < 0.3:
        lines.append("<events %s/>" % rnd.choice(["on='x'", "", "a='1' b='2'"]))
    if rnd.random() < 0.1:
        lines.append("<!-- zelvor-disable %s -->" % rnd.choice(["one-way-exit", "ZV401", "all", "bogus"]))
    if rnd.random() < 0.1: lines.append(junk())
    if rnd.random() < 0.9: lines.append(rnd.choice(["</location>", "  </location>", "</location> x"]))
    return lines
def mapfile(title, space, titles):
    lines = ["<?xml version='1.0'?>" if rnd.random() < 0.9 else junk()]
    launch = num() if not space or rnd.random() < 0.2 else ""
    orbit = ""
    if not space or rnd.random() < 0.2:
        orbit = rnd.choice(["tarn.%s.%s" % (rnd.choice(titles), num()), "tarn.Tarn Space.%s" % num(), "%s" % num(), "a.b", ""])
    head = rnd.choice(["<kestrane-map title='%s' from='%s' to='%s'>", "<kestrane-map title='%s' from='%s' to='%s'", "<kestrane-map title=%s from='%s' to='%s'>"])
    lines.append(head % (title, launch, orbit))
    if rnd.random() < 0.1: lines.append(rnd.choice(["</location>", "<exits n='1'/>", "<events/>", "stray text", "</name>"]))
    for k in range(1, rnd.randint(1, 14)):
        lines.extend(location(k))
    lines.append("</kestrane-map>")
    if rnd.random() < 0.1: lines = lines[:rnd.randint(0, len(lines))]
    sep = rnd.choice(["\r", "\r\n", "\r", "\n"])
    return sep.join(lines) + (sep if rnd.random() < 0.5 else "")
for w in range(n):
    d = os.path.join(out, "w%04d" % w)
    os.makedirs(d, exist_ok=True)
    titles = [rnd.choice(["Tarn Space", "Tarn space", "Bogmire", "ab", "", "Holloway", "Bog'mire", "Élan"]) for _ in range(rnd.randint(1, 5))]
    if rnd.random() < 0.8:
        with open(os.path.join(d, "space.loc"), "wb") as f:
            f.write(mapfile(rnd.choice(["Tarn Space", "Tarn space", "x"]), True, titles).encode("utf-8", "surrogateescape"))
    for i, t in enumerate(titles):
        data = mapfile(t, False, titles).encode("utf-8")
        if rnd.random() < 0.05: data = data.replace(b"\xc3", b"\xe9")  # latin-1
        with open(os.path.join(d, "m%d.%s" % (i, rnd.choice(["loc", "loc", "LOC", "txt"]))), "wb") as f:
            f.write(data)
