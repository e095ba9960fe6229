#!/usr/bin/env bash
# Makes an installed static library's module state its own, so that a
# sketch's globals never meet it: a sketch that defines its own `fps` or
# `windowW` links and runs beside the framework's.
#
# The library's objects become one relocatable object (`ld -r`), in which
# every plain-named variable with external linkage is made local
# (`objcopy --localize-symbols`), except the variables the installed headers
# declare `extern`: those are the sketch's to use. Functions, C++-named
# (mangled) symbols and vague-linkage (weak) symbols stay as they were, so
# classes, templates and the calls of the headers link as before. The rule
# is by kind, not by a list of names: state a module adds later is sealed
# the same way.
#
# usage: seal-archive.sh <installed archive> <installed headers folder> <ld> <objcopy> <nm> <ar>
set -euo pipefail
archive=$1
headers=$2
ld=$3
objcopy=$4
nm=$5
ar=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# `extern TYPE NAME;` or `extern TYPE NAME[N];` on a line of its own.
public_variables() {
    sed -n 's/^[[:space:]]*extern[[:space:]][^"(;]*[^[:alnum:]_]\([[:alpha:]_][[:alnum:]_]*\)[[:space:]]*\(\[[^]]*\]\)\{0,1\}[[:space:]]*;.*$/\1/p' \
        "$headers"/*.h | sort -u
}

public_variables >"$work/public"
"$ld" -r --whole-archive "$archive" -o "$work/merged.o"
# Defined data with external linkage (B, D, R, G, S) under a plain name.
"$nm" --defined-only -g "$work/merged.o" |
    awk '$2 ~ /^[BDRGS]$/ && $3 ~ /^[A-Za-z][A-Za-z0-9_]*$/ { print $3 }' | sort -u |
    comm -23 - "$work/public" >"$work/own"
if [ ! -s "$work/own" ]; then
    exit 0  # no state of its own: the archive stays as it was built
fi
"$objcopy" --localize-symbols="$work/own" "$work/merged.o"
rm -f "$archive"
"$ar" rcs "$archive" "$work/merged.o"
echo "-- Sealed $(wc -l <"$work/own") module variables of $(basename "$archive")"
