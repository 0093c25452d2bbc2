"""Validates zelvor-check's SARIF logs with Microsoft's SARIF validator
(npm package @microsoft/sarif-multitool, installed in the build folder) and
its SARIF, GitHub and GitHub Advanced Security rules. The validator exits 0
even when it finds errors, so its own log is read: not one error or warning
result may stand in it.
    sarif_validate.py ZELVOR_CHECK NPM_PREFIX EXAMPLES_FOLDER"""
import json
import os
import stat
import subprocess
import sys
import tempfile

import format_worlds


def validator(prefix):
    tool = os.path.join(prefix, "node_modules", "@microsoft", "sarif-multitool-linux",
                        "Sarif.Multitool")
    assert os.path.isfile(tool), tool + " is missing: npm install did not run"
    # npm may skip the package's install script, which makes the program executable.
    os.chmod(tool, os.stat(tool).st_mode | stat.S_IXUSR)
    return tool


def write_unreadable(folder):
    format_worlds.write(folder, b"space.loc", format_worlds.SPACE)
    with open(os.path.join(folder, "huge.loc"), "wb") as f:
        f.truncate(2 << 30)


def main():
    binary, prefix, examples = (os.path.abspath(a) for a in sys.argv[1:4])
    tool = validator(prefix)
    root = tempfile.mkdtemp(prefix="zelvor-sarif-")
    folders = format_worlds.make_worlds(root)
    # A map that cannot be read (larger than the checker reads, as a sparse
    # file, since root reads any file): named in the invocation.
    write_unreadable(os.path.join(root, "unreadable"))
    logs = {
        "unreadable.sarif": (["unreadable"], root),
        "worlds.sarif": (folders, root),
        "examples.sarif": (["faulty-world", "clean-world"], examples),
        "clean.sarif": (["clean-world"], examples),
        "absolute.sarif": ([os.path.join(root, "maps")], examples),
    }
    # No ICU needed, and the single-file program unpacks itself here rather
    # than in a home folder that may not be writable.
    env = dict(os.environ, DOTNET_SYSTEM_GLOBALIZATION_INVARIANT="1",
               DOTNET_CLI_TELEMETRY_OPTOUT="1", DOTNET_BUNDLE_EXTRACT_BASE_DIR=root)
    bad = 0
    for name, (args, cwd) in logs.items():
        log = os.path.join(root, name)
        with open(log, "wb") as out:
            status = subprocess.run([binary, "--format=sarif"] + args, cwd=cwd, stdout=out,
                                    check=False).returncode
        wanted = (2,) if name == "unreadable.sarif" else (0, 1)
        assert status in wanted, (name, status)
        sarif = json.load(open(log, encoding="utf-8"))  # strict JSON, valid UTF-8
        invocation = sarif["runs"][0]["invocations"][0]
        if name == "unreadable.sarif":
            assert not invocation["executionSuccessful"], invocation
            [notice] = invocation["toolExecutionNotifications"]
            assert notice["level"] == "error", notice
            uri = notice["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
            assert uri == "unreadable/huge.loc", uri
        else:
            assert invocation == {"executionSuccessful": True}, invocation
        report = log + ".validation.sarif"
        result = subprocess.run([tool, "validate", "--rule-kind", "Sarif;Gh;Ghas", "-o", report, log],
                                cwd=root, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                check=False)
        assert os.path.isfile(report), result.stdout.decode(errors="replace")
        validation = json.load(open(report, encoding="utf-8-sig"))
        for run in validation["runs"]:
            for notification in run.get("invocations", [{}])[0].get(
                    "toolExecutionNotifications", []):
                if notification.get("level", "warning") in ("error", "warning"):
                    print(name, "validator trouble:", notification.get("message"))
                    bad += 1
            for r in run.get("results", []):
                level = r.get("level", "warning")
                if level in ("error", "warning"):
                    message = r["message"]
                    print(name, level, r["ruleId"], message.get("id"), message.get("arguments"))
                    bad += 1
        print(name, "checked")
    assert bad == 0, "%d error or warning results" % bad


main()
