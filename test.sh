#!/usr/bin/env bash
# Installs what is missing, builds under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (under Xvfb when there is no
# display).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOF_SANITIZE=ON -DOF_BUILD_TESTS=ON -DOF_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"

run_ctest() {
    (cd build && ctest --output-on-failure -j"$(nproc)" "$@")
}

if [ -z "${DISPLAY:-}" ]; then
    export -f run_ctest
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'run_ctest "$@"' _ "$@"
else
    run_ctest "$@"
fi
