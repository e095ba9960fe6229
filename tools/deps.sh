# Shared by run.sh and test.sh: makes sure the Debian packages a step needs are
# installed. As root it installs what is missing with apt-get; otherwise it
# prints the exact command to run and fails.
#
# usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
        return $?
    fi
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
}

# One list per purpose; a script ensures the lists of the steps it runs.
# The compiler, the build and the libraries the programs link.
BUILD_PACKAGES=(cmake g++ make pkg-config libpoco-dev liboscpack-dev freeglut3-dev libglu1-mesa-dev)
# The software GL driver (Mesa llvmpipe) the window draws with when there is
# no GPU, as on a virtual display.
RUN_PACKAGES=(libgl1-mesa-dri)
# The test suite and the benchmarks CI compiles: GoogleTest, Google Benchmark,
# a virtual display with its screenshot, input and OSC tools for the
# end-to-end tests, and python3, which two of them run.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick liblo-tools python3)
