#!/usr/bin/env bash
# Configures and builds the plain (unsanitized, optimised) build that the
# package tests install and pack: the libraries and the programs only.
# usage: plain_build.sh <source dir> <build dir>
set -euo pipefail
# Run from the sanitized build's make: its job server is not ours to use.
unset MAKEFLAGS MFLAGS MAKELEVEL
cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DOF_SANITIZE=OFF \
    -DOF_WARNINGS_AS_ERRORS=ON -DOF_BUILD_TESTS=OFF -DOF_BUILD_BENCH=OFF -DOF_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$2" -j2
