#!/usr/bin/env bash
# tools/bootstrap and tools/build against stand-in dpkg-query, apt-get, id and cmake commands put
# first on PATH: what gets installed, what a user without root is told, and the one line every
# failure ends with.
#   BootstrapTest.sh REPO
set -uo pipefail
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- Stand-ins ---
bin=$work/bin
mkdir -p "$bin"
# Knows the packages of $work/dpkg.txt ("name status" lines) and prints them as dpkg-query -W -f
# '${Package} ${db:Status-Status}\n' does; exits 1 when any name asked for is unknown.
cat >"$bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
status=0
for name in "$@"; do
    case "$name" in -*) continue ;; esac
    line=$(grep -m1 "^$name " "$STANDIN_DIR/dpkg.txt") || {
        echo "dpkg-query: no packages found matching $name" >&2
        status=1
        continue
    }
    echo "$line"
done
exit "$status"
STANDIN
# Records each call's arguments as one line; fails the subcommand named in $STANDIN_FAIL.
cat >"$bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
echo "$*" >>"$STANDIN_DIR/apt.txt"
[ "$1" != "${STANDIN_FAIL:-}" ]
STANDIN
cat >"$bin/id" <<'STANDIN'
#!/usr/bin/env bash
[ "$1" = -u ] && echo "$STANDIN_UID"
STANDIN
chmod +x "$bin"/*
export STANDIN_DIR=$work

cat >"$work/dpkg.txt" <<'EOF2'
cmake installed
ninja-build installed
libfmt-dev not-installed
libglm-dev config-files
xvfb installed
EOF2
# One package a line, with comments and blanks as in tools/packages.txt.
cat >"$work/packages.txt" <<'EOF2'
# build
cmake
libfmt-dev   # known, not installed
never-heard-of
  ninja-build

libglm-dev
xvfb
also-unknown
EOF2
printf 'cmake\n# only installed ones\nxvfb\n' >"$work/installed.txt"
missing="libfmt-dev never-heard-of libglm-dev also-unknown"

# Runs bootstrap as UID with a package list, apt-get failing at FAIL ("" for never).
bootstrap() {
    local uid=$1 list=$2 apt_fail=$3
    rm -f "$work/apt.txt"
    touch "$work/apt.txt"
    PATH="$bin:$PATH" STANDIN_UID=$uid STANDIN_FAIL=$apt_fail VELMORA_PACKAGES=$list VELMORA_NO_NPM=1 \
        bash "$repo/tools/bootstrap" >"$work/out.txt" 2>"$work/err.txt"
    status=$?
}
# The one failure line: exactly one stderr line that starts with "bootstrap:" and says "failed"
# or "cannot", and it contains TEXT.
expect_failure_line() {
    local name=$1 text=$2
    [ "$status" -ne 0 ] || fail "$name: exited 0"
    local lines
    lines=$(grep -E '^bootstrap: .*(failed|cannot)' "$work/err.txt")
    [ "$(grep -c . <<<"$lines")" = 1 ] || fail "$name: expected one failure line, got: $(cat "$work/err.txt")"
    [[ $lines == *"$text"* ]] || fail "$name: the failure line '$lines' does not say '$text'"
}

# Root installs exactly the missing packages, after an update.
bootstrap 0 "$work/packages.txt" ""
[ "$status" = 0 ] || fail "root: exited $status: $(cat "$work/err.txt")"
grep -qx "update -qq" "$work/apt.txt" || fail "root: apt-get update did not run: $(cat "$work/apt.txt")"
installed=$(grep "^install " "$work/apt.txt" | tr ' ' '\n' | grep -v '^-' | grep -vx install | xargs)
[ "$installed" = "$missing" ] || fail "root: installed '$installed', expected '$missing'"
[ "$(head -n1 "$work/apt.txt")" = "update -qq" ] || fail "root: install ran before update: $(cat "$work/apt.txt")"

# Without root: the line to run, naming exactly the missing packages, and apt-get never called.
bootstrap 1000 "$work/packages.txt" ""
[ "$status" -ne 0 ] || fail "non-root: exited 0"
grep -qxF "  sudo apt-get update && sudo apt-get install -y $missing" "$work/err.txt" ||
    fail "non-root: no sudo line naming '$missing' in: $(cat "$work/err.txt")"
[ ! -s "$work/apt.txt" ] || fail "non-root: apt-get was called: $(cat "$work/apt.txt")"

# Nothing missing: done at once, silently, as root or not.
for uid in 0 1000; do
    bootstrap "$uid" "$work/installed.txt" ""
    [ "$status" = 0 ] || fail "nothing missing (uid $uid): exited $status"
    [ ! -s "$work/apt.txt" ] || fail "nothing missing (uid $uid): apt-get was called: $(cat "$work/apt.txt")"
    [ ! -s "$work/err.txt" ] || fail "nothing missing (uid $uid): printed $(cat "$work/err.txt")"
done

# dpkg-query knows none of them: everything is missing.
printf 'never-heard-of\nalso-unknown\n' >"$work/unknown.txt"
bootstrap 0 "$work/unknown.txt" ""
[ "$(grep '^install ' "$work/apt.txt" | grep -o 'never-heard-of also-unknown$')" = "never-heard-of also-unknown" ] ||
    fail "all unknown: installed $(cat "$work/apt.txt")"

# Failures: non-zero, one line that says what failed.
bootstrap 0 "$work/packages.txt" install
expect_failure_line "install fails" "apt-get install failed for: $missing"
bootstrap 0 "$work/packages.txt" update
expect_failure_line "update fails" "apt-get update failed"
grep -q "^install" "$work/apt.txt" && fail "update fails: install still ran"
bootstrap 0 "$work/no-such-list.txt" ""
expect_failure_line "no list" "$work/no-such-list.txt"

# tools/build: a failure ends with one "build:" line naming the step and the preset.
build() {
    PATH="$1:$PATH" bash "$repo/tools/build" "$2" >"$work/out.txt" 2>"$work/err.txt"
    status=$?
}
expect_build_line() {
    local name=$1 text=$2
    [ "$status" -ne 0 ] || fail "$name: exited 0"
    local lines
    lines=$(grep '^build:' "$work/err.txt")
    [ "$(grep -c . <<<"$lines")" = 1 ] || fail "$name: expected one build: line, got: $(cat "$work/err.txt")"
    [[ $lines == *"$text"* ]] || fail "$name: the build: line '$lines' does not say '$text'"
}
build /nonexistent no-such-preset
expect_build_line "unknown preset" "configuring the 'no-such-preset' preset failed"
# A cmake that configures but cannot compile.
mkdir -p "$work/cmake-bin"
# shellcheck disable=SC2016 # the stand-in expands $1 itself
printf '#!/usr/bin/env bash\n[ "$1" != --build ]\n' >"$work/cmake-bin/cmake"
chmod +x "$work/cmake-bin/cmake"
build "$work/cmake-bin" no-such-preset
expect_build_line "compile fails" "compiling the 'no-such-preset' preset failed"

[ "$failures" = 0 ] || exit 1
echo "ok"
