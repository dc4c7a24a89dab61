#!/bin/sh
# Instructions per level start from the reference level file, the game's and the floor's, counted
# by callgrind inside the start alone (bench/LevelStartCount.cpp). Deterministic where the timed
# benchmark is not: use it to compare two builds on a busy machine.
#
#   bench/count-level-start.sh [BUILD_DIR] [PARTS...]     default: build/default, 100 1000 10000
set -eu
build=${1:-build/default}
[ $# -gt 0 ] && shift
program="$build/bench/velmora_count_level_start"
if [ ! -x "$program" ]; then
    echo "no $program: build the default preset first (cmake --build --preset default)" >&2
    exit 1
fi
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind is not installed (apt-get install valgrind)" >&2
    exit 1
fi
[ $# -eq 0 ] && set -- 100 1000 10000
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Instructions per start of one side: total collected over STARTS starts.
count() {
    side=$1 parts=$2 starts=$3 function=$4
    valgrind --tool=callgrind --callgrind-out-file="$out/$side.$parts" --collect-atstart=no \
        --toggle-collect="$function" "$program" "$side" "$parts" "$starts" >/dev/null 2>"$out/log" ||
        { cat "$out/log" >&2; exit 1; }
    sed -n 's/^summary: //p' "$out/$side.$parts" | awk -v n="$starts" '{ printf "%.0f", $1 / n }'
}
printf '%8s %16s %16s %8s\n' parts game floor x_floor
for parts in "$@"; do
    starts=$(( parts >= 10000 ? 2 : 5 ))
    game=$(count game "$parts" "$starts" CountedLevelStart)
    floor=$(count floor "$parts" "$starts" CountedFloor)
    awk -v p="$parts" -v g="$game" -v f="$floor" 'BEGIN { printf "%8d %16d %16d %8.2f\n", p, g, f, g / f }'
done
