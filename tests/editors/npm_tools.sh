#!/bin/sh
# Installs the npm tools the VS Code extension's tests use into NPM_DIR (a
# folder of the build tree, never globally): vsce to pack the extension, and
# VS Code's own TextMate engine to run its grammar. Does nothing when they are
# there already.
#   npm_tools.sh NPM_DIR
set -eu
npm_dir=$1
if [ -x "$npm_dir/node_modules/.bin/vsce" ] && [ -d "$npm_dir/node_modules/vscode-textmate" ] &&
   [ -d "$npm_dir/node_modules/vscode-oniguruma" ]; then
  echo "npm tools already in $npm_dir"
  exit 0
fi
mkdir -p "$npm_dir"
npm install --prefix "$npm_dir" --no-audit --no-fund --no-save \
  @vscode/vsce@3 vscode-textmate@9 vscode-oniguruma@2
echo "npm tools installed in $npm_dir"
