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
# phone-remote: TLS and its certificate, the QR code in the terminal.
BUILD_PACKAGES+=(libssl-dev libqrencode-dev)
# The documentation the -dev package ships: the API reference from the
# headers, the man pages from each program's --help and --version.
BUILD_PACKAGES+=(doxygen help2man)
# Drawing with no screen (Mesa's EGL), and frames saved as PNG or H.264 video
# through FFmpeg's libraries.
BUILD_PACKAGES+=(libegl-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev)
# The installation mode: systemd's notify protocol, the monitor list, and
# the screen saver and power settings it holds.
BUILD_PACKAGES+=(libsystemd-dev libxrandr-dev libxss-dev libxext-dev libx11-dev)
# Pictures loaded and saved by ofImage (PNG, JPEG) and type drawn by
# ofTrueTypeFont.
BUILD_PACKAGES+=(libpng-dev libjpeg62-turbo-dev libfreetype-dev)
# The software GL driver (Mesa llvmpipe) the window draws with when there is
# no GPU, as on a virtual display.
RUN_PACKAGES=(libgl1-mesa-dri libegl-mesa0)
# The test suite and the benchmarks CI compiles: GoogleTest, Google Benchmark,
# a virtual display with its screenshot, input and OSC tools for the
# end-to-end tests, and python3, which several of them run.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick liblo-tools python3)
# The phone page end to end: a real browser driven from node; openssl's
# command line reads phone-remote's certificate and makes a stray key; ss
# (iproute2) sees it listening.
TEST_PACKAGES+=(chromium nodejs openssl iproute2)
# The Debian packages: CPack's dependency list (dpkg-shlibdeps, file), their
# checks (lintian, desktop-file-validate) and the library list (readelf).
TEST_PACKAGES+=(dpkg-dev file lintian desktop-file-utils binutils)
# The man pages render.
TEST_PACKAGES+=(man-db)
# The drawing benchmark sets the framework's shapes beside SFML's drawing of
# the same scene (it still builds without, and says what it left out).
TEST_PACKAGES+=(libsfml-dev)
# ffprobe and ffmpeg check the videos and PNGs the framework writes.
TEST_PACKAGES+=(ffmpeg)
# The installation: systemd-analyze for its unit, xrandr and xset to set up
# and read the X server it runs on, xwininfo for its window's place.
TEST_PACKAGES+=(systemd x11-xserver-utils x11-utils procps)
# The font the type tests and examples draw with (DejaVu Sans).
TEST_PACKAGES+=(fonts-dejavu-core)
# The code's form: clang-format (tests/style).
TEST_PACKAGES+=(clang-format)

# Installs a test folder's pinned npm packages (its package-lock.json) when
# they are missing. npm is told not to fetch a browser of its own: the tests
# drive Debian's chromium. Debian's npm package is only asked for when there
# is no npm at all, since some node builds bring their own and conflict with it.
#
# usage: ensure_npm_packages folder
ensure_npm_packages() {
    if [ -d "$1/node_modules" ]; then
        return 0
    fi
    command -v npm >/dev/null || ensure_packages npm || return 1
    echo "Installing the npm test packages of $1"
    (cd "$1" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
}
