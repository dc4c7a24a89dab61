#!/usr/bin/env bash
# Drives velmora-save like a developer would: dumps the golden files, writes each kind and compares
# the bytes, and checks that bad files and bad command lines fail with a message.
set -uo pipefail
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_dump() {  # file, expected JSON
    local out
    out=$("$tool" dump "$1" 2>&1) || fail "dump $1 exited $?: $out"
    [[ "$out" == "$2" ]] || fail "dump $1 gave '$out', expected '$2'"
}

expect_write() {  # golden file, kind, values...
    local golden=$1
    shift
    "$tool" write "$work/out.dat" "$@" || fail "write $* exited $?"
    cmp -s "$work/out.dat" "$data/$golden" || fail "write $* differs from $golden"
}

expect_failure() {  # status, message fragment, arguments...
    local status=$1 fragment=$2 out code
    shift 2
    out=$("$tool" "$@" 2>&1)
    code=$?
    [[ $code == "$status" ]] || fail "$* exited $code, expected $status"
    [[ "$out" == *"$fragment"* ]] || fail "$* said '$out', expected '$fragment'"
}

expect_dump "$data/int32_7.dat" '7'
expect_dump "$data/int64_1234567890123.dat" '1234567890123'
expect_dump "$data/list_int32_1_2_3_cap4.dat" '[1,2,3]'
expect_dump "$data/list_int32_empty_cap0.dat" '[]'
expect_dump "$data/list_string_a_b_a_cap8.dat" '["a","b","a"]'
expect_dump "$data/list_bool_T_F_T_cap4.dat" '[true,false,true]'
expect_dump "$data/extra_int32_7_over_list_stale_tail.dat" '7'

expect_write int32_7.dat int 7
expect_write int64_1234567890123.dat long 1234567890123
expect_write list_int32_1_2_3_cap4.dat ints 1 2 3
expect_write list_int32_empty_cap0.dat ints
expect_write list_bool_T_F_T_cap4.dat bools true false 1
"$tool" write "$work/names.dat" strings "Roof" "" "Roof" && expect_dump "$work/names.dat" '["Roof","","Roof"]'

head -c 100 "$data/list_int32_1_2_3_cap4.dat" > "$work/cut.dat"
expect_failure 1 "$work/cut.dat: at offset 23: expected a class name of 126 bytes, found the end of the file (100 bytes)" dump "$work/cut.dat"
expect_failure 1 "no such file" dump "$work/missing.dat"
# 16.7 million entries declared in 209 bytes: refused at once, before anything is allocated for them.
expect_failure 1 "expected a '_size' of at most 209, the length of the message, found 16777216" \
    dump "$data/hostile_list_string_size_16777216_in_209_bytes.dat"
expect_failure 1 "'x' is not a 32-bit integer" write "$work/bad.dat" ints 1 x
expect_failure 1 "'3000000000' is not a 32-bit integer" write "$work/bad.dat" int 3000000000
expect_failure 1 "takes exactly one value" write "$work/bad.dat" int 1 2
expect_failure 2 "unknown value kind 'floats'" write "$work/bad.dat" floats 1
expect_failure 2 "usage:" dump
[[ ! -e "$work/bad.dat" ]] || fail "a refused write left a file"

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "save tool: all checks passed"
