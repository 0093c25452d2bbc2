#!/bin/sh
# Builds the Debian packages from the build tree as `make package` does, into
# a temporary folder, and checks what each holds, what it depends on (no Qt
# for zelvor-check), that the distribution's checkers pass them and what they
# install, that their programs are hardened, and that the programs they
# unpack run.
#   package_test.sh BUILD_DIR SOURCE_DIR hardened|plain
set -eu
build=$1
source=$2
hardening=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvor-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/zelvor-check_*.deb 2>/dev/null) || fail "no zelvor-check package: $(ls "$work/out")"
window=
if [ -f "$build/zelvor" ]; then
  window=$(ls "$work"/out/zelvor_*.deb 2>/dev/null) || fail "no zelvor package: $(ls "$work/out")"
fi
set -- "$work"/out/*.deb
[ "$#" -eq $([ -n "$window" ] && echo 2 || echo 1) ] || fail "unexpected packages: $*"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for path in ./usr/bin/zelvor-check ./usr/share/man/man1/zelvor-check.1.gz \
  ./usr/bin/zelvor-lsp ./usr/share/man/man1/zelvor-lsp.1.gz \
  ./usr/share/doc/zelvor-check/copyright ./usr/share/doc/zelvor-check/changelog.gz; do
  grep -qx "$path" "$work/contents" || fail "$path is not in the zelvor-check package"
done
# Nothing of the window, and no Qt, in the checker's package.
grep -E 'zelvor\.desktop|/bin/zelvor$|icons|metainfo' "$work/contents" &&
  fail "the window's files are in the zelvor-check package"
# The Vim runtime files where Vim and Neovim each look, and Neovim's client set-up.
for dir in ./usr/share/vim/vimfiles ./usr/share/nvim/site; do
  for file in ftdetect/kestrane.vim ftplugin/kestrane.vim syntax/kestrane.vim; do
    grep -qx "$dir/$file" "$work/contents" || fail "$dir/$file is not in the package"
  done
done
grep -qx ./usr/share/nvim/site/lua/zelvor.lua "$work/contents" || fail "no zelvor.lua"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libstdc++6*) ;; *) fail "Depends lacks the C++ runtime: $depends" ;; esac
case "$depends" in *qt6*|*libqt*) fail "zelvor-check depends on Qt: $depends" ;; esac
if [ -n "$window" ]; then
  dpkg-deb -c "$window" | awk '{print $NF}' >"$work/window-contents"
  # The window: Qt's widgets and, loaded at run time, its platform plugins;
  # and the checker's package, so that it gives what the one package gave.
  depends=$(dpkg-deb -f "$window" Depends)
  case "$depends" in *libqt6widgets6*) ;; *) fail "Depends lacks Qt Widgets: $depends" ;; esac
  case "$depends" in *qt6-qpa-plugins*) ;; *) fail "Depends lacks qt6-qpa-plugins: $depends" ;; esac
  case "$depends" in *"zelvor-check (= "*) ;; *) fail "Depends lacks zelvor-check: $depends" ;; esac
  for path in ./usr/bin/zelvor ./usr/share/applications/zelvor.desktop \
    ./usr/share/man/man1/zelvor.1.gz ./usr/share/metainfo/org.zelvor.zelvor.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/zelvor.svg \
    ./usr/share/doc/zelvor/copyright ./usr/share/doc/zelvor/changelog.gz; do
    grep -qx "$path" "$work/window-contents" || fail "$path is not in the zelvor package"
  done
  for side in 16 22 24 32 48 64 128 256 512; do
    grep -qx "./usr/share/icons/hicolor/${side}x$side/apps/zelvor.png" "$work/window-contents" ||
      fail "no ${side}x$side icon"
  done
  grep -E 'zelvor-check|zelvor-lsp|vimfiles' "$work/window-contents" &&
    fail "the checker's files are in the zelvor package"
fi

# No error and no warning from the distribution's package checker.
for package in "$deb" $window; do
  lintian --fail-on error,warning "$package" >"$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian $(basename "$package")"; }
  grep -E '^[EW]: ' "$work/lintian" >&2 && fail "lintian $(basename "$package")"
done

for package in "$deb" $window; do dpkg-deb -x "$package" "$work/root"; done
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  gzip -dc "$page" >"$work/page.1"
  lint=$(mandoc -T lint "$work/page.1" 2>&1) && [ -z "$lint" ] || fail "mandoc -T lint: $lint"
done
if [ -f "$work/root/usr/bin/zelvor" ]; then
  desktop-file-validate "$work/root/usr/share/applications/zelvor.desktop" ||
    fail "desktop-file-validate"
  appstreamcli validate --pedantic --no-net --explain \
    "$work/root/usr/share/metainfo/org.zelvor.zelvor.metainfo.xml" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
  # --pedantic reports its hints without failing: there must be none.
  grep -Eq '^[EWIP]: ' "$work/appstream" && { cat "$work/appstream" >&2; fail "appstream hints"; }
  # The window's help needs no display.
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/zelvor" --help) ||
    fail "zelvor --help without a display"
  case "$help" in "Usage: zelvor "*) ;; *) fail "zelvor --help: $help" ;; esac
fi

# Debian's hardening: bound at start (BIND_NOW), fortified C library calls
# (the __*_chk variants) and stack protection. (Sanitizer builds go without.)
if [ "$hardening" = hardened ]; then
  for program in "$work"/root/usr/bin/*; do
    name=$(basename "$program")
    readelf -d "$program" | grep -q BIND_NOW || fail "$name lacks BIND_NOW"
    symbols=$(readelf --dyn-syms -W "$program")
    echo "$symbols" | grep -Eq ' __[a-z]+_chk@' || fail "$name has no fortified call"
    echo "$symbols" | grep -q ' __stack_chk_fail@' || fail "$name lacks stack protection"
  done
fi
"$work/root/usr/bin/zelvor-check" --version | grep -q '^zelvor-check ' || fail "--version"
"$work/root/usr/bin/zelvor-check" --color=never "$source/examples/clean-world" >"$work/report" ||
  fail "the packaged zelvor-check does not check the clean world"
grep -q 'No errors in these files' "$work/report" || fail "unexpected report"
"$work/root/usr/bin/zelvor-lsp" --version | grep -q '^zelvor-lsp ' || fail "zelvor-lsp --version"
gzip -dc "$work/root/usr/share/man/man1/zelvor-check.1.gz" | grep -q '^\.TH ZELVOR-CHECK 1 .*Zelvor [0-9]' ||
  fail "man page"
echo "package ok: $(basename "$deb")"
