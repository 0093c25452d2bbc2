"""Reads zelvor-check's GitLab Code Quality and JUnit reports back with
readers that are not ours: the Code Quality report against a JSON schema of
the fields GitLab reads (jsonschema), the JUnit report with Python's XML
parser; both compared with the json format's findings of the same worlds.
    ci_reports_validate.py ZELVOR_CHECK EXAMPLES_FOLDER"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import jsonschema

import format_worlds

# What GitLab's merge request widget reads of a Code Quality issue.
CODE_QUALITY_SCHEMA = {
    "type": "array",
    "items": {
        "type": "object",
        "required": ["description", "check_name", "fingerprint", "severity", "location"],
        "properties": {
            "description": {"type": "string", "minLength": 1},
            "check_name": {"type": "string", "pattern": "^ZV[0-9]{3}$"},
            "fingerprint": {"type": "string", "minLength": 1},
            "severity": {"enum": ["info", "minor", "major", "critical", "blocker"]},
            "location": {
                "type": "object",
                "required": ["path", "lines"],
                "properties": {
                    "path": {"type": "string", "minLength": 1, "pattern": "^[^/]"},
                    "lines": {
                        "type": "object",
                        "required": ["begin"],
                        "properties": {"begin": {"type": "integer", "minimum": 1}},
                    },
                },
            },
        },
    },
}


def run(binary, args, cwd):
    result = subprocess.run([binary] + args, cwd=cwd, stdout=subprocess.PIPE, check=False)
    assert result.returncode in (0, 1), (args, result.returncode)
    return result.stdout


def findings(binary, args, cwd):
    """Per map path (bytes as the json format names them): its findings."""
    per_file = {}
    for line in run(binary, ["--format=json"] + args, cwd).decode().splitlines():
        for f in json.loads(line)["files"]:
            per_file[f["path"]] = [x for x in f["findings"] if not x.get("suppressed")]
    return per_file


def check_gitlab(binary, args, cwd, expected):
    report = json.loads(run(binary, ["--format=gitlab"] + args, cwd).decode("utf-8"))
    jsonschema.validate(report, CODE_QUALITY_SCHEMA)
    fingerprints = [issue["fingerprint"] for issue in report]
    assert len(fingerprints) == len(set(fingerprints)), "fingerprints repeat"
    want = sorted((path, f["line"], f["id"], f["severity"])
                  for path, fs in expected.items() for f in fs)
    got = sorted((i["location"]["path"], i["location"]["lines"]["begin"], i["check_name"],
                  "error" if i["severity"] == "major" else "warning") for i in report)
    # Paths are relative to where the job runs, so they name files there.
    for issue in report:
        path = issue["location"]["path"]
        assert "\ufffd" in path or os.path.exists(os.path.join(cwd, path)), issue
    assert got == want, (got, want)


def check_junit(binary, args, cwd, expected, strict):
    text = run(binary, ["--format=junit"] + (["--strict"] if strict else []) + args, cwd)
    root = ET.fromstring(text)
    assert root.tag == "testsuites", root.tag
    cases = {}
    for suite in root:
        assert suite.tag == "testsuite" and suite.get("name"), suite.attrib
        for case in suite:
            assert case.tag == "testcase" and case.get("classname") == suite.get("name")
            assert case.get("name") not in cases, "one test case per map"
            cases[case.get("name")] = [(f.get("type"), f.get("message")) for f in case]
            for f in case:
                assert f.tag == "failure" and f.text.endswith("[%s]" % f.get("type")), f.text
    assert len(cases) == len(expected), (sorted(cases), sorted(expected))
    failing = {"error", "warning"} if strict else {"error"}
    for path, fs in expected.items():
        want = [f for f in fs if f["severity"] in failing]
        got = cases[xml_shown(path)]
        assert [t for t, _ in got] == [f["id"] for f in want], (path, got, want)
        for (_, message), f in zip(got, want):
            assert message == xml_shown(f["message"].lstrip(" ")), (message, f["message"])


def xml_shown(text):
    """text as the junit format writes it: control characters as \\xNN."""
    out = ""
    for c in text:
        if ord(c) < 0x20 or ord(c) == 0x7F:
            out += "\\x%02X" % ord(c)
        elif 0x80 <= ord(c) <= 0x9F:
            out += "".join("\\x%02X" % b for b in c.encode())
        else:
            out += c
    return out


def main():
    binary, examples = (os.path.abspath(a) for a in sys.argv[1:3])
    root = tempfile.mkdtemp(prefix="zelvor-ci-reports-")
    folders = format_worlds.make_worlds(root)
    for args, cwd in ((folders, root), (["faulty-world", "clean-world"], examples)):
        expected = findings(binary, args, cwd)
        check_gitlab(binary, args, cwd, expected)
        check_junit(binary, args, cwd, expected, strict=False)
        check_junit(binary, args, cwd, expected, strict=True)
        print(args, "checked")


main()
