#!/bin/sh
# Packs the VS Code extension with vsce, from a copy in the build tree with its
# locked dependencies, and checks what the .vsix holds.
#   vscode_pack_test.sh SOURCE_DIR BUILD_DIR NPM_DIR
set -eu
source=$1
build=$2
npm_dir=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

copy="$build/vscode-extension"
rm -rf "$copy"
mkdir -p "$copy"
cp -R "$source/editors/vscode/." "$copy/"
rm -rf "$copy/node_modules"
(cd "$copy" && npm ci --omit=dev --no-audit --no-fund) || fail "npm ci"

vsix="$build/zelvor.vsix"
rm -f "$vsix"
(cd "$copy" && "$npm_dir/node_modules/.bin/vsce" package --skip-license \
   --allow-missing-repository --out "$vsix" </dev/null) || fail "vsce package"

python3 - "$vsix" <<'PY' || fail "vsix contents"
import json, sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
needed = ["extension/package.json", "extension/extension.js",
          "extension/language-configuration.json",
          "extension/syntaxes/kestrane.tmLanguage.json",
          "extension/node_modules/vscode-languageclient/node.js",
          "extension/node_modules/vscode-languageserver-protocol/package.json",
          "extension.vsixmanifest"]
missing = [n for n in needed if n not in names]
if missing:
    sys.exit("not in the .vsix: " + ", ".join(missing))
PY

# The extension loads, with its bundled client, where VS Code provides the
# `vscode` module (a stand-in here), and starts zelvor-lsp for kestrane files.
node - "$copy" <<'JS' || fail "loading the packed extension"
const Module = require('module');
const path = require('path');
const started = [];
// What the extension calls; the client library only subclasses or names the
// rest while it loads, so any other name gives an empty class.
const known = {
  workspace: {
    getConfiguration: () => ({ get: (key, fallback) => fallback }),
    createFileSystemWatcher: (glob) => ({ glob, dispose() {} }),
  },
  commands: { registerCommand: () => ({ dispose() {} }) },
  window: { showErrorMessage: (m) => { throw new Error(m); } },
};
const stub = new Proxy(known, {
  get: (target, name) => (name in target ? target[name] : class {}),
});
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return request === 'vscode' ? 'vscode' : resolve.call(this, request, ...rest);
};
require.cache.vscode = { id: 'vscode', filename: 'vscode', loaded: true, exports: stub };
const client = require(path.join(process.argv[2], 'node_modules/vscode-languageclient/node.js'));
client.LanguageClient = class {
  constructor(id, name, server, options) { started.push({ id, server, options }); }
  start() { return Promise.resolve(); }
  stop() { return Promise.resolve(); }
};
const extension = require(path.join(process.argv[2], 'extension.js'));
extension.activate({ subscriptions: [] }).then(() => {
  const s = started[0];
  if (started.length !== 1 || s.server.command !== 'zelvor-lsp' ||
      s.options.documentSelector[0].language !== 'kestrane' ||
      !/loc/.test(s.options.synchronize.fileEvents.glob)) {
    console.error(JSON.stringify(started));
    process.exit(1);
  }
  return extension.deactivate();
});
JS
echo "packed $(basename "$vsix"), $(wc -c <"$vsix") bytes"
