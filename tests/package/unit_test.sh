#!/usr/bin/env bash
# The package's systemd user unit as systemd reads it: systemd-analyze
# verify in user mode says nothing about it (it exits 0 even on a line it
# ignores, so any word from it fails the test), and it is the unit an
# installation needs: told ready and kept alive by notify, restarted on any
# exit but a clean one, started in installation mode.
# usage: unit_test.sh <source dir> <particles>
source "$(dirname "$0")/../e2e/lib.sh"
UNIT=$1/packaging/particles.service
PARTICLES=$(readlink -f "$2")

# verify checks that ExecStart's program exists: point it at the build's.
mkdir -p "$E2E_TMP/units" "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
sed "s|^ExecStart=/usr/bin/particles |ExecStart=$PARTICLES |" "$UNIT" >"$E2E_TMP/units/particles.service"
grep -q "^ExecStart=$PARTICLES --installation\$" "$E2E_TMP/units/particles.service" ||
    fail "ExecStart is not /usr/bin/particles --installation"
XDG_RUNTIME_DIR="$E2E_TMP/runtime" systemd-analyze --user verify "$E2E_TMP/units/particles.service" \
    >"$E2E_TMP/verify.log" 2>&1 || fail "systemd-analyze verify failed: $(cat "$E2E_TMP/verify.log")"
[ -s "$E2E_TMP/verify.log" ] && fail "systemd-analyze verify has remarks: $(cat "$E2E_TMP/verify.log")"

setting() { sed -n "s/^$1=//p" "$UNIT"; }
[ "$(setting Type)" = notify ] || fail "Type is not notify"
[ "$(setting NotifyAccess)" = main ] || fail "NotifyAccess is not main"
[ "$(setting Restart)" = on-failure ] || fail "Restart is not on-failure"
[[ "$(setting WatchdogSec)" =~ ^[0-9]+$ ]] || fail "no WatchdogSec in seconds"
echo "PASS"
