#!/usr/bin/env bash
# The command line without a display: --help and --version print and exit 0
# without opening a window (DISPLAY is unset, so opening one would fail), an
# unknown option is refused with the usage and exit 2, and so is an
# installation whose settings file holds a bad value, with a line naming the
# key.
# usage: command_line_test.sh <particles>
source "$(dirname "$0")/lib.sh"
PARTICLES=$1

run() {
    local status=0
    env -u DISPLAY XDG_CONFIG_HOME="$E2E_TMP/config" "$PARTICLES" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    echo "$status"
}

[ "$(run --help)" = 0 ] || fail "--help: exit $(run --help)"
grep -q "^Usage: particles \[OPTIONS\]" "$E2E_TMP/out" || fail "--help printed no usage"
grep -q -- "--trail-limit N" "$E2E_TMP/out" || fail "--help does not list --trail-limit"
[ -s "$E2E_TMP/err" ] && fail "--help wrote to standard error: $(cat "$E2E_TMP/err")"

[ "$(run --version)" = 0 ] || fail "--version failed"
grep -qx "particles [0-9][0-9.]*" "$E2E_TMP/out" || fail "--version printed: $(cat "$E2E_TMP/out")"

[ "$(run --bogus)" = 2 ] || fail "an unknown option was not refused with 2"
grep -q "^particles: unknown option --bogus" "$E2E_TMP/err" || fail "no line about the unknown option"
grep -q "^Usage: particles" "$E2E_TMP/err" || fail "no usage after the unknown option"
[ -s "$E2E_TMP/out" ] && fail "a refusal wrote to standard output"

mkdir -p "$E2E_TMP/config/particles"
printf 'port = 9000\ntrail-limit = lots\n' >"$E2E_TMP/config/particles/installation.conf"
[ "$(run --installation)" = 2 ] || fail "a bad settings file was not refused with 2"
grep -qx "particles: $E2E_TMP/config/particles/installation.conf line 2: trail-limit takes a number of trail points from 1 to 100000000 (not \"lots\")" \
    "$E2E_TMP/err" || fail "the refusal does not name the key: $(cat "$E2E_TMP/err")"

[ "$(run --installation --config "$E2E_TMP/none.conf")" = 2 ] || fail "a missing --config file was accepted"
grep -q "none.conf: no such file" "$E2E_TMP/err" || fail "no line about the missing file"
echo "PASS"
