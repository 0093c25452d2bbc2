"""The GitHub Action (action.yml) and its problem matcher on zelvor-check's
gcc output: the matcher's regular expression takes every finding line and
only those, with the file, line, column, severity, message and rule id the
json format gives; each step of the composite action runs as a runner would
run it (bash -eo pipefail, its inputs and environment), with zelvor-check
already on PATH, and its exit status is the one the inputs ask for.
    action_test.py SOURCE_DIR ZELVOR_CHECK"""
import json
import os
import re
import subprocess
import sys
import tempfile

import yaml

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats"))
import format_worlds  # noqa: E402

SOURCE, CHECK = (os.path.abspath(a) for a in sys.argv[1:3])
MATCHER = os.path.join(SOURCE, "ci", "zelvor-gcc-matcher.json")


def matcher():
    [entry] = json.load(open(MATCHER))["problemMatcher"]
    assert entry["owner"] == "zelvor-gcc"
    [pattern] = entry["pattern"]
    return re.compile(pattern["regexp"]), pattern


def json_findings(args, cwd):
    out = subprocess.run([CHECK, "--format=json"] + args, cwd=cwd, stdout=subprocess.PIPE,
                         check=False).stdout
    found = []
    for line in out.decode().splitlines():
        for f in json.loads(line)["files"]:
            for x in f["findings"]:
                if not x.get("suppressed"):
                    found.append((f["path"], x["line"], x["column"], x["severity"],
                                  x["message"].lstrip(" "), x["id"]))
    return found


def matched(lines):
    regexp, pattern = matcher()
    got = []
    for line in lines:
        m = regexp.match(line)
        if m:
            got.append(tuple(m.group(pattern[k]) for k in
                             ("file", "line", "column", "severity", "message", "code")))
    return got


def shown(text):
    """text as the gcc format writes it: control characters as \\xNN."""
    out = ""
    for c in text:
        if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F:
            out += "".join("\\x%02X" % b for b in c.encode())
        else:
            out += c
    return out


def check_matcher(args, cwd):
    result = subprocess.run([CHECK, "--format=gcc", "--no-color"] + args, cwd=cwd,
                            stdout=subprocess.PIPE, check=False)
    lines = result.stdout.decode("utf-8", "replace").split("\n")
    got = matched(lines)
    want = json_findings(args, cwd)
    assert len(got) == len(want), (len(got), len(want))
    want = [(shown(path), str(line), str(column), severity, shown(message), rule)
            for path, line, column, severity, message, rule in want]
    assert sorted(got) == sorted(want), (got, want)
    # The count lines are no findings.
    assert all(not matched([l]) for l in lines if re.search(r": \d+ errors?, \d+ warnings?$", l))


def run_action(inputs, cwd, env_extra=None):
    """Runs the action's steps; returns (exit status of the last step run, its output)."""
    action = yaml.safe_load(open(os.path.join(SOURCE, "action.yml")))
    assert action["runs"]["using"] == "composite"
    values = {name: str(declared.get("default", "")) for name, declared in action["inputs"].items()}
    values.update(inputs)
    substitute = lambda text: re.sub(r"\$\{\{\s*inputs\.([\w-]+)\s*\}\}",  # noqa: E731
                                     lambda m: values[m.group(1)], str(text))
    temp = tempfile.mkdtemp(prefix="zelvor-action-")
    env = dict(os.environ, GITHUB_ACTION_PATH=SOURCE, RUNNER_TEMP=temp,
               GITHUB_PATH=os.path.join(temp, "path"),
               PATH=os.path.dirname(CHECK) + os.pathsep + os.environ["PATH"])
    env.update(env_extra or {})
    status, out = 0, ""
    for step in action["runs"]["steps"]:
        assert step["shell"] == "bash", step
        step_env = dict(env, **{k: substitute(v) for k, v in step.get("env", {}).items()})
        result = subprocess.run(["bash", "--noprofile", "--norc", "-eo", "pipefail", "-c",
                                 substitute(step["run"])], cwd=cwd, env=step_env,
                                stdout=subprocess.PIPE, check=False)
        status, out = result.returncode, result.stdout.decode("utf-8", "replace")
        if status != 0:
            break
    return status, out


def check_action(root):
    # The gcc format: the matcher is registered, every finding matches it,
    # and it is removed again.
    status, out = run_action({"paths": "maps tarn"}, root, {"FORCE_COLOR": "1"})
    assert status == 1, status
    lines = out.split("\n")
    assert lines[0] == "::add-matcher::" + MATCHER, lines[0]
    assert "::remove-matcher owner=zelvor-gcc::" in lines
    assert len(matched(lines)) == len(json_findings(["maps", "tarn"], root)) > 0
    # Findings need not fail the step; a folder without maps always does.
    assert run_action({"paths": "maps", "fail-on-findings": "false"}, root)[0] == 0
    os.makedirs(os.path.join(root, "empty"), exist_ok=True)
    assert run_action({"paths": "empty", "fail-on-findings": "false"}, root)[0] == 2
    # Other formats and options pass through; no matcher for them.
    status, out = run_action({"paths": ".", "format": "sarif",
                              "args": "--recursive --output-file=zelvor.sarif"}, root)
    assert status == 1 and "::add-matcher::" not in out, (status, out)
    assert json.load(open(os.path.join(root, "zelvor.sarif")))["version"] == "2.1.0"


def check_gitlab_job(root):
    """The README's GitLab job: its script lines, run one after the other as
    GitLab runs them, write both reports, and the job fails on errors and on
    exit status 2 alike."""
    readme = open(os.path.join(SOURCE, "README.md")).read()
    jobs = [yaml.safe_load(b) for b in re.findall(r"```yaml\n(.*?)```", readme, re.S)]
    [job] = [j["zelvor"] for j in jobs if isinstance(j.get("zelvor"), dict)]
    env = dict(os.environ, PATH=os.path.dirname(CHECK) + os.pathsep + os.environ["PATH"])

    def run_job(cwd):
        for number, line in enumerate(job["script"]):
            result = subprocess.run(["bash", "-eo", "pipefail", "-c", line], cwd=cwd, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    check=False)
            if result.returncode != 0:
                return number
        return None

    # The script line that fails: none, the last (errors), the first (no map).
    for name, maps, failing_line in (("clean", {b"space.loc": format_worlds.SPACE}, None),
                                     ("faulty", {b"space.loc": format_worlds.SPACE,
                                                 b"short.loc": format_worlds.SHORT}, 2),
                                     ("none", {}, 0)):
        cwd = os.path.join(root, "gitlab-" + name)
        os.makedirs(os.path.join(cwd, "worlds", "north"))
        for file, data in maps.items():
            format_worlds.write(os.path.join(cwd, "worlds", "north"), file, data)
        assert run_job(cwd) == failing_line, name
        if failing_line != 0:
            for report in job["artifacts"]["reports"].values():
                assert os.path.getsize(os.path.join(cwd, report)) > 0, (name, report)


def main():
    root = tempfile.mkdtemp(prefix="zelvor-matcher-")
    folders = format_worlds.make_worlds(root)
    check_matcher(folders, root)
    check_matcher(["faulty-world", "clean-world"], os.path.join(SOURCE, "examples"))
    check_action(root)
    check_gitlab_job(root)
    print("action and problem matcher: ok")


main()
