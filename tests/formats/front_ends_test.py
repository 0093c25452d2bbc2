"""The same small worlds through every front end of the checker: the report,
each machine format, the page and the language server must agree on the
findings (rule, file, line, columns) and on the exit status. Suppressed
findings count nowhere; the formats that keep them (json, sarif) mark them.

Usage: front_ends_test.py ZELVOR_CHECK ZELVOR_LSP"""
import html
import json
import os
import re
import subprocess
import sys
import tempfile

CHECK, LSP = sys.argv[1], sys.argv[2]

SPACE = ("<?xml ?>\r<kestrane-map title='Tarn Space'>\r<location num='12'>\r"
         "<name>High Orbit</name>\r</location>\r</kestrane-map>\r")


def bogmire(exits, extra=""):
    return ("<?xml ?>\r<kestrane-map title='Bogmire' from='1' to='Tarn.Tarn Space.12'>\r"
            "<location num='1'>\r<name>Jetty</name>\r" + extra + exits + "\r</location>\r"
            "<location num='2'>\r<name>Reed Path</name>\r<exits s='1'/>\r</location>\r"
            "</kestrane-map>\r")


# name: (files, zelvor.toml or None, extra arguments, expected findings, exit status).
# A finding: (id, file, line, column, end column), byte columns from 1.
WORLDS = {
    "clean": ({"bogmire.loc": bogmire("<exits n='2'/>")}, None, [], [], 0),
    "one error": ({"bogmire.loc": bogmire("<exits n='2' e='8'/>")}, None, [],
                  [("ZV401", "bogmire.loc", 5, 14, 19)], 1),
    "suppressed error": ({"bogmire.loc": bogmire(
        "<exits n='2' e='8'/>", "<!-- zelvor-disable dangling-exit -->\r")}, None, [], [], 0),
    "optional from zelvor.toml": (
        {"bogmire.loc": bogmire("<exits n='2' nrth='2'/>")},
        "[checks]\nenable = [\"unknown-exit-key\"]\n", [],
        [("ZV601", "bogmire.loc", 5, 14, 19)], 0),
    "optional from --enable": (
        {"bogmire.loc": bogmire("<exits n='2' nrth='2'/>")}, None, ["--enable=unknown-exit-key"],
        [("ZV601", "bogmire.loc", 5, 14, 19)], 0),
    "exits without closing": ({"bogmire.loc": bogmire("<exits n='2' e='8'>")}, None, [],
                              [("ZV401", "bogmire.loc", 5, 14, 19)], 1),
}


def write_world(root, files, settings):
    os.makedirs(root)
    for name, text in {"space.loc": SPACE, **files}.items():
        with open(os.path.join(root, name), "w", newline="") as f:
            f.write(text)
    if settings is not None:
        with open(os.path.join(root, "zelvor.toml"), "w") as f:
            f.write(settings)


def run(fmt, folder, extra):
    done = subprocess.run([CHECK, "--format=" + fmt, "--color=never", *extra, folder],
                          capture_output=True, text=True, timeout=60)
    assert done.returncode in (0, 1), (fmt, done.returncode, done.stderr)
    return done.stdout, done.returncode


def from_json(out):
    found = []
    for doc in map(json.loads, out.splitlines()):
        for f in doc["files"]:
            for x in f["findings"]:
                if not x.get("suppressed"):
                    found.append((x["id"], f["name"], x["line"], x["column"], x["end_column"]))
    return found


def from_sarif(out):
    found = []
    for result in json.loads(out)["runs"][0]["results"]:
        if result.get("suppressions"):
            continue
        loc = result["locations"][0]["physicalLocation"]
        region = loc["region"]
        found.append((result["ruleId"], os.path.basename(loc["artifactLocation"]["uri"]),
                      region["startLine"], region["startColumn"], region["endColumn"]))
    return found


def from_github(out):
    pattern = re.compile(r"::\w+ file=([^,]*),line=(\d+),col=(\d+),endColumn=(\d+),title=(\w+)::")
    return [(m[5], os.path.basename(m[1]), int(m[2]), int(m[3]), int(m[4]))
            for m in map(pattern.match, out.splitlines()) if m]


def from_gcc(out):
    # The gcc lines give where a finding starts only.
    pattern = re.compile(r"(.*):(\d+):(\d+): \w+: .* \[(ZV\d+)\]$")
    return [(m[4], os.path.basename(m[1]), int(m[2]), int(m[3]))
            for m in map(pattern.match, out.splitlines()) if m]


def from_page(out):
    # The page names each finding's rule and line, under its file's section.
    found = []
    for section in re.finditer(r'<section class="map-file"[^>]* data-file="([^"]*)">(.*?)</section>',
                               out, re.S):
        for m in re.finditer(r'<span class="rule">(ZV\d+)</span> line (\d+):', section[2]):
            found.append((m[1], html.unescape(section[1]), int(m[2])))
    return found


def from_report(out):
    # The report's words: error and warning lines, suppressed ones included
    # (its words are fixed); only the count of lines is compared.
    return [line for line in out.splitlines() if line.startswith(("      Error", "      Warning"))]


def lsp_findings(folder):
    """The diagnostics the language server publishes for every map of folder."""
    proc = subprocess.Popen([LSP], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def send(message):
        body = json.dumps({"jsonrpc": "2.0", **message}).encode()
        proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        proc.stdin.flush()

    def receive():
        length = 0
        while True:
            line = proc.stdout.readline()
            assert line, "the server ended"
            if line in (b"\r\n", b"\n"):
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(proc.stdout.read(length))

    def until_answer(request_id, diagnostics):
        while True:
            message = receive()
            if message.get("id") == request_id and "method" not in message:
                return message
            if message.get("method") == "textDocument/publishDiagnostics":
                diagnostics[message["params"]["uri"]] = message["params"]["diagnostics"]

    diagnostics = {}
    send({"id": 1, "method": "initialize",
          "params": {"processId": None, "rootUri": None,
                     "capabilities": {"general": {"positionEncodings": ["utf-8"]}}}})
    until_answer(1, diagnostics)
    send({"method": "initialized", "params": {}})
    names = sorted(n for n in os.listdir(folder) if n.endswith(".loc"))
    for name in names:
        path = os.path.join(folder, name)
        with open(path, newline="") as f:
            text = f.read()
        send({"method": "textDocument/didOpen",
              "params": {"textDocument": {"uri": "file://" + path, "languageId": "zelvor",
                                          "version": 1, "text": text}}})
    send({"id": 2, "method": "shutdown"})
    until_answer(2, diagnostics)
    send({"method": "exit"})
    proc.stdin.close()
    proc.wait(timeout=30)
    found = []
    for uri, items in diagnostics.items():
        for d in items:
            start, end = d["range"]["start"], d["range"]["end"]
            assert start["line"] == end["line"], d
            found.append((d["code"], os.path.basename(uri), start["line"] + 1,
                          start["character"] + 1, end["character"] + 1))
    return found


def main():
    failures = []

    def expect(what, got, want):
        if sorted(got) != sorted(want):
            failures.append("%s: got %s, want %s" % (what, sorted(got), sorted(want)))

    with tempfile.TemporaryDirectory() as root:
        for name, (files, settings, extra, want, status) in WORLDS.items():
            folder = os.path.join(root, name.replace(" ", "-").replace("/", ""))
            write_world(folder, files, settings)
            parsers = {"json": from_json, "sarif": from_sarif, "github": from_github}
            for fmt, parse in parsers.items():
                out, code = run(fmt, folder, extra)
                expect("%s %s" % (name, fmt), parse(out), want)
                expect("%s %s exit status" % (name, fmt), [code], [status])
            out, code = run("gcc", folder, extra)
            expect(name + " gcc", from_gcc(out), [w[:4] for w in want])
            expect(name + " gcc exit status", [code], [status])
            out, code = run("html", folder, extra)
            expect(name + " html", from_page(out), [w[:3] for w in want])
            expect(name + " html exit status", [code], [status])
            out, code = run("report", folder, extra)
            expect(name + " report exit status", [code], [status])
            suppressed = 1 if name == "suppressed error" else 0
            expect(name + " report lines", [len(from_report(out))], [len(want) + suppressed])
            # The editor has no command line: it sees what zelvor.toml enables.
            if not extra:
                expect(name + " language server", lsp_findings(folder), want)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
