#!/usr/bin/env python3
"""Checks the VS Code extension's package.json against the files it names.

Every file the manifest refers to (main, each language's configuration, each
grammar) exists and, for JSON, parses; grammars and languages agree on ids and
scope names; the version follows the project's; the client library is locked.
    check_vscode_manifest.py EXTENSION_DIR PROJECT_VERSION
"""
import json
import os
import sys


def main():
    folder, project_version = sys.argv[1], sys.argv[2]
    problems = []

    def load(relative):
        path = os.path.join(folder, relative)
        if not os.path.isfile(path):
            problems.append(f"{relative}: no such file")
            return None
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except ValueError as error:
            problems.append(f"{relative}: not valid JSON: {error}")
            return None

    manifest = load("package.json") or {}
    for key in ("name", "publisher", "version", "engines", "main", "contributes"):
        if key not in manifest:
            problems.append(f"package.json has no {key}")
    if not manifest.get("version", "").startswith(project_version + "."):
        problems.append(f"version {manifest.get('version')} is not the project's {project_version}")
    if not os.path.isfile(os.path.join(folder, manifest.get("main", "?"))):
        problems.append(f"main {manifest.get('main')}: no such file")

    contributes = manifest.get("contributes", {})
    language_ids = set()
    for language in contributes.get("languages", []):
        language_ids.add(language["id"])
        if ".loc" not in language.get("extensions", []):
            problems.append(f"language {language['id']} does not claim .loc files")
        configuration = load(language.get("configuration", "(none)"))
        if configuration is not None and "comments" not in configuration:
            problems.append(f"{language['configuration']} says nothing about comments")
    if not language_ids:
        problems.append("no language")
    grammars = contributes.get("grammars", [])
    if not grammars:
        problems.append("no grammar")
    for grammar in grammars:
        if grammar.get("language") not in language_ids:
            problems.append(f"grammar for unknown language {grammar.get('language')}")
        rules = load(grammar.get("path", "(none)"))
        if rules is not None:
            if rules.get("scopeName") != grammar.get("scopeName"):
                problems.append(f"{grammar['path']} has scope {rules.get('scopeName')}, "
                                f"package.json says {grammar.get('scopeName')}")
            undefined = [p["include"] for p in rules.get("patterns", [])
                         if p.get("include", "#")[1:] not in rules.get("repository", {})]
            if undefined:
                problems.append(f"{grammar['path']} includes undefined {undefined}")
    for command in contributes.get("commands", []):
        with open(os.path.join(folder, manifest["main"]), encoding="utf-8") as f:
            if f"'{command['command']}'" not in f.read():
                problems.append(f"command {command['command']} is not registered by {manifest['main']}")

    lock = load("package-lock.json") or {}
    locked = lock.get("packages", {})
    for dependency in manifest.get("dependencies", {}):
        if f"node_modules/{dependency}" not in locked:
            problems.append(f"{dependency} is not in package-lock.json")

    for problem in problems:
        print(f"FAIL {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print("manifest ok")


if __name__ == "__main__":
    main()
