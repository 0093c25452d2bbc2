#!/bin/sh
# zelvor --help and --version with no display at all: they answer before the
# toolkit looks for one, and a failed write of the answer is an error.
#   command_line_test.sh PATH/TO/zelvor
set -u
binary=${1:?usage: command_line_test.sh PATH/TO/zelvor}
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" "$@"; }

for option in --help -h; do
  out=$(run "$option") || fail "$option: exit status $?"
  case "$out" in "Usage: zelvor "*) ;; *) fail "$option printed: $out" ;; esac
done
for option in --version -V; do
  out=$(run "$option") || fail "$option: exit status $?"
  case "$out" in "zelvor "[0-9]*.[0-9]*) ;; *) fail "$option printed: $out" ;; esac
done

# Unknown options and stray words are usage errors, also without a display;
# the toolkit's own options are not.
for args in "--frobnicate" "-x" "maps" "--style=fusion --bogus" "-platform offscreen --nope"; do
  # shellcheck disable=SC2086
  err=$(run $args 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 2 ] || fail "$args: exit status $status"
  case "$err" in "zelvor: unknown option '"*|"zelvor: unexpected argument '"*) ;;
    *) fail "$args said: $err" ;; esac
done

# A full disk, and a closed standard output.
err=$(run --help 2>&1 >/dev/full)
status=$?
[ "$status" -eq 2 ] || fail "--help >/dev/full: exit status $status"
case "$err" in "zelvor: cannot write the output: "*) ;; *) fail "--help >/dev/full said: $err" ;; esac
err=$(run --version 2>&1 >&-)
status=$?
[ "$status" -eq 2 ] || fail "--version >&-: exit status $status"
[ -n "$err" ] || fail "--version >&-: no message"
echo "command line ok"
