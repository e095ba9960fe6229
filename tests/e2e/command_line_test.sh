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
# Settings files as they come: the documented form of a comment is taken
# (the start goes on to the display, which is missing here: status 1), and
# what is not a small settings file is refused before much of it is read.
conf="$E2E_TMP/config/particles/installation.conf"
truncate -s 300M "$E2E_TMP/huge.conf"
mkfifo "$E2E_TMP/fifo.conf"
check_settings() {
    local what=$1 expected_status=$2 expected=$3
    shift 3
    local status
    status=$(run --installation "$@")
    [ "$status" = "$expected_status" ] || fail "$what: status $status: $(cat -v "$E2E_TMP/err")"
    grep -qF -- "$expected" "$E2E_TMP/err" || fail "$what: $(cat -v "$E2E_TMP/err")"
    LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$E2E_TMP/err" && fail "$what: a control character reached the terminal"
    return 0
}
printf 'port = 12345  # UDP port for OSC\ntrail-limit = 100 # points\n' >"$conf"
check_settings "a comment after a value" 1 "particles: cannot open the X display"
printf 'monitor = HDMI-1\0; rm -rf\n' >"$conf"
check_settings "a NUL in a value" 2 "line 1: holds a control character: \"monitor = HDMI-1\x00; rm -rf\""
printf 'monitor = \x1b]0;owned\x07\n' >"$conf"
check_settings "an escape sequence" 2 "line 1: holds a control character: \"monitor = \x1b]0;owned\x07\""
check_settings "--config a folder" 2 "$E2E_TMP/config: is a folder, not a settings file" --config "$E2E_TMP/config"
check_settings "--config /dev/zero" 2 "/dev/zero: is not a regular file" --config /dev/zero
check_settings "--config a fifo" 2 "fifo.conf: is not a regular file" --config "$E2E_TMP/fifo.conf"
check_settings "--config 300 MB" 2 "huge.conf: is 314572800 bytes: a settings file holds at most 65536" \
    --config "$E2E_TMP/huge.conf"
echo "PASS"
