"""Checks zelvor-check's machine formats on the worlds of format_worlds.py:
every finding of every format carries its rule id and a column range, and the
range points at the faulty text the rule is about; JSON and SARIF parse with
Python's json module; the formats agree finding by finding.
    format_ranges.py ZELVOR_CHECK"""
import json
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

import format_worlds

DIRECTION_KEYS = {"north": "n", "northeast": "ne", "east": "e", "southeast": "se",
                  "south": "s", "southwest": "sw", "west": "w", "northwest": "nw",
                  "up": "up", "down": "down", "in": "in", "out": "out"}
ATTRIBUTE = rb"[a-z-]+='[^']*'"


def run(binary, fmt, folders, cwd):
    result = subprocess.run([binary, "--format=" + fmt, "--color=never"] + folders, cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    assert result.returncode in (0, 1), (fmt, result.returncode, result.stderr)
    return result.stdout


def decoded_lines(path):
    """The file's lines as the checker reads them: UTF-8, else Latin-1, split
    at carriage returns, a leading line feed dropped; as UTF-8 bytes."""
    data = open(path, "rb").read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("latin-1")
    return [line[1:] if line.startswith("\n") else line for line in text.split("\r")]


def utf16_column(line, byte_column):
    return len(line.encode()[:byte_column - 1].decode().encode("utf-16-le")) // 2 + 1


def check_faulty_text(rule, message, line, text):
    """text: the bytes under the finding's range in line."""
    where = "%s %r: %r in %r" % (rule, message, text, line)
    whole = line.encode()
    group = rule[:3]
    if rule in ("ZV401", "ZV501"):
        assert re.fullmatch(ATTRIBUTE, text), where
        direction = re.search(r"'([a-z]+)' link", message).group(1)
        assert text.startswith(DIRECTION_KEYS[direction].encode() + b"="), where
    elif rule in ("ZV106", "ZV107"):
        assert re.fullmatch(ATTRIBUTE, text), where
    elif group == "ZV1":
        assert text and text == whole.strip(b" \t"), where
    elif group == "ZV2":
        title = re.search(rb"title='([^']*)'", whole)
        assert text == whole or (title and text == title.group(1)), where
    elif group == "ZV3":
        assert text == whole or re.fullmatch(rb"(from|to)='[^']*'", text), where
    else:
        raise AssertionError("no check for " + where)


def escape_controls(text):
    return "".join("\\x%02X" % ord(c) if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


def main():
    binary = os.path.abspath(sys.argv[1])
    root = tempfile.mkdtemp(prefix="zelvor-formats-")
    folders = format_worlds.make_worlds(root)

    # JSON: the reference, every range checked against the file's text.
    findings = []
    for raw in run(binary, "json", folders, root).split(b"\n")[:-1]:
        doc = json.loads(raw.decode("utf-8"))
        for file in doc["files"]:
            path = None
            for name in os.listdir(os.path.join(root, doc["folder"]).encode()):
                if name.decode("utf-8", "replace") == file["name"]:
                    path = os.path.join(root.encode(), doc["folder"].encode(), name)
            lines = decoded_lines(path)
            for f in file["findings"]:
                assert list(f)[-5:] == ["id", "name", "column", "end_line", "end_column"], f
                assert re.fullmatch(r"ZV\d{3}", f["id"]) and f["end_line"] == f["line"], f
                line = lines[f["line"] - 1]
                text = line.encode()[f["column"] - 1:f["end_column"] - 1]
                check_faulty_text(f["id"], f["message"], line, text)
                findings.append((os.path.relpath(path, root.encode()), line, f))
    rules = {f["id"] for _, _, f in findings}
    assert len(rules) == 22, sorted(rules)

    # gcc: the same findings, byte columns.
    gcc = [l for l in run(binary, "gcc", folders, root).decode(errors="surrogateescape").split("\n")[:-1]
           if re.search(r": \d+ errors?, \d+ warnings?$", l) is None]
    assert len(gcc) == len(findings), (len(gcc), len(findings))
    for l, (_, _, f) in zip(gcc, findings):
        assert not re.search(r"[\x00-\x1f\x7f]", l), repr(l)
        m = re.fullmatch(r"(.*):(\d+):(\d+): (error|warning): (.*) \[(ZV\d{3})\]", l)
        assert m, l
        assert (int(m[2]), int(m[3]), m[4], m[6]) == (f["line"], f["column"], f["severity"],
                                                     f["id"]), (l, f)
        assert m[5] == escape_controls(f["message"].lstrip(" ")), (l, f)

    # github: UTF-16 columns; no raw control character anywhere.
    github = run(binary, "github", folders, root).decode(errors="surrogateescape").split("\n")[:-1]
    assert len(github) == len(findings)
    for l, (_, line, f) in zip(github, findings):
        assert not re.search(r"[\x00-\x1f\x7f]", l), repr(l)
        m = re.fullmatch(r"::(error|warning) file=([^,]*),line=(\d+),col=(\d+),endColumn=(\d+),"
                         r"title=(ZV\d{3})::(.*)", l)
        assert m, l
        assert (int(m[3]), int(m[4]), int(m[5]), m[6]) == (
            f["line"], utf16_column(line, f["column"]), utf16_column(line, f["end_column"]),
            f["id"]), (l, f)

    # SARIF: one log, one run, UTF-16 columns, URIs that lead to the files.
    log = json.loads(run(binary, "sarif", folders, root).decode("utf-8"))
    assert log["version"] == "2.1.0" and len(log["runs"]) == 1
    sarif_run = log["runs"][0]
    assert sarif_run["columnKind"] == "utf16CodeUnits"
    base = sarif_run["originalUriBaseIds"]["SRCROOT"]["uri"]
    assert urllib.parse.unquote_to_bytes(base[len("file://"):]) == \
        os.path.realpath(root).encode() + b"/" or base.endswith("/"), base
    driver_rules = sarif_run["tool"]["driver"]["rules"]
    results = sarif_run["results"]
    assert len(results) == len(findings)
    for r, (path, line, f) in zip(results, findings):
        assert r["ruleId"] == f["id"] == driver_rules[r["ruleIndex"]]["id"], r
        assert r["level"] == f["severity"]
        location = r["locations"][0]["physicalLocation"]
        assert location["artifactLocation"]["uriBaseId"] == "SRCROOT"
        assert urllib.parse.unquote_to_bytes(location["artifactLocation"]["uri"]) == path, (
            location, path)
        region = location["region"]
        assert region == {"startLine": f["line"], "startColumn": utf16_column(line, f["column"]),
                          "endLine": f["line"],
                          "endColumn": utf16_column(line, f["end_column"])}, (region, f)
        assert r["message"]["text"] == f["message"].lstrip(" ")
        assert r["partialFingerprints"]
    print("%d findings of %d rules agree in every format" % (len(findings), len(rules)))


main()
