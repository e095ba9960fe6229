#!/usr/bin/env bash
# Installs what is missing, builds everything in build-test/ under
# AddressSanitizer and UndefinedBehaviorSanitizer with warnings as errors
# (benchmarks compiled, not run), and runs every test (under Xvfb when there
# is no display). It takes no arguments: it always runs the whole suite and
# ends by saying how many tests ran. For a subset, run ctest yourself:
#   ctest --test-dir build-test -R osc
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh

if [ $# -ne 0 ]; then
    echo "test.sh runs every test and takes no arguments; for a subset: ctest --test-dir build-test -R <name>" >&2
    exit 2
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_npm_packages tests/e2e/phone
ensure_npm_packages tests/e2e/oscquery

BUILD=build-test
# Every setting is given here, so nothing left in the folder's cache (such as
# OF_TEST_AREAS from a narrowed run) can make this a partial run.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOF_SANITIZE=ON -DOF_WARNINGS_AS_ERRORS=ON \
    -DOF_BUILD_TESTS=ON -DOF_TEST_AREAS='.*' -DOF_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

registered=$(ctest --test-dir "$BUILD" -N | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p')
if [ "${registered:-0}" -eq 0 ]; then
    echo "test.sh: no tests were built (is GoogleTest installed?)" >&2
    exit 1
fi

log="$BUILD/ctest.log"
ctest_command=(ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
    ctest_command=(xvfb-run -a -s "-screen 0 1024x768x24" "${ctest_command[@]}")
fi
status=0
"${ctest_command[@]}" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}

# ctest's summary reads "100% tests passed, 0 tests failed out of 17"; a run
# that counted fewer than were registered fails even if all of those passed.
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
ran=$(echo "$summary" | sed -n 's/.* out of \([0-9]*\).*/\1/p')
failed=$(echo "$summary" | sed -n 's/.* passed, \([0-9]*\) tests\{0,1\} failed.*/\1/p')
echo "test.sh: ran ${ran:-0} of the $registered tests"
echo "test.sh: $((${ran:-0} - ${failed:-0})) passed, ${failed:-0} failed"
if [ "${ran:-0}" -ne "$registered" ] && [ "$status" -eq 0 ]; then
    status=1
fi
exit "$status"
