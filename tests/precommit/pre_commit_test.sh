#!/bin/sh
# The hook of .pre-commit-hooks.yaml, run by pre-commit in a temporary git
# repository, offline, with the configuration the README gives (its repo and
# rev made those of a local copy): a clean world passes, a faulty one fails
# with the report, and a commit without map files skips the hook.
#   pre_commit_test.sh SOURCE_DIR BINARY_DIR
set -eu
src=$1
bin=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export PATH="$bin:$PATH" HOME="$tmp/home" PRE_COMMIT_HOME="$tmp/pre-commit"
export GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.invalid
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.invalid
mkdir "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The hook's repository: the hooks file at a commit, as pre-commit fetches it.
mkdir "$tmp/hooks"
cp "$src/.pre-commit-hooks.yaml" "$tmp/hooks/"
git -C "$tmp/hooks" init -q
git -C "$tmp/hooks" add .pre-commit-hooks.yaml
git -C "$tmp/hooks" commit -q -m hooks
rev=$(git -C "$tmp/hooks" rev-parse HEAD)

# A world's repository using the hook on its worlds, as the README's example
# does (the yaml block after its "pre-commit example" marker).
world="$tmp/world"
mkdir -p "$world/worlds/clean"
cp "$src"/examples/clean-world/*.loc "$world/worlds/clean/"
echo "notes" > "$world/README"
awk '/pre-commit example/ { on = 1; next } on && /^```yaml/ { next } on && /^```/ { exit } on' \
  "$src/README.md" >"$tmp/example.yaml"
grep -q 'id: zelvor-check' "$tmp/example.yaml" || fail "no pre-commit example in the README"
sed -e "s|repo: .*|repo: $tmp/hooks|" -e "s|rev: .*|rev: $rev|" "$tmp/example.yaml" \
  >"$world/.pre-commit-config.yaml"
cd "$world"
git init -q
git add -A

pre-commit run --all-files > "$tmp/clean.out" 2>&1 || { cat "$tmp/clean.out"; fail "clean world"; }
grep -q '^zelvor-check.*Passed$' "$tmp/clean.out" || { cat "$tmp/clean.out"; fail "not passed"; }

# Only unrelated files: the hook does not run.
pre-commit run --files README > "$tmp/skip.out" 2>&1 || { cat "$tmp/skip.out"; fail "skip"; }
grep -q '^zelvor-check.*Skipped$' "$tmp/skip.out" || { cat "$tmp/skip.out"; fail "not skipped"; }

# A faulty map fails the hook, and the commit, with the report's words.
printf "<?xml ?>\r<kestrane-map title='ab' from='1' to='Tarn.Tarn Space.10'>\r<location num='1'>\r<name>Hut</name>\r</location>\r</kestrane-map>\r" > worlds/clean/ab.loc
git add worlds/clean/ab.loc
if pre-commit run --all-files > "$tmp/faulty.out" 2>&1; then cat "$tmp/faulty.out"; fail "faulty world passed"; fi
grep -q '^zelvor-check.*Failed$' "$tmp/faulty.out" || { cat "$tmp/faulty.out"; fail "not failed"; }
grep -q 'Error -  Map title must have 3 or more characters' "$tmp/faulty.out" ||
  { cat "$tmp/faulty.out"; fail "no report"; }
pre-commit install > /dev/null
if git commit -q -m "faulty map" > "$tmp/commit.out" 2>&1; then fail "the commit went through"; fi
grep -q '^zelvor-check.*Failed$' "$tmp/commit.out" || { cat "$tmp/commit.out"; fail "commit"; }
echo "pre-commit hook: ok"
