#!/usr/bin/env bash
# Packs the plain build with CPack into the three Debian packages, in <debs
# dir>, and checks them as Debian would: the files each holds, the desktop
# entry, that every library the programs load is a declared dependency, the
# manual pages and the API reference, lintian without errors or warnings, and
# no trace of this tree. deb_run_test.sh then
# starts the packaged programs.
# usage: deb_test.sh <source dir> <plain build dir> <debs dir>
source "$(dirname "$0")/../e2e/lib.sh"
SRC=$(readlink -f "$1")
BUILD=$2
DEBS=$3

rm -rf "$DEBS"
(cd "$BUILD" && cpack -G DEB -B "$DEBS") >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack: $(tail -n 20 "$E2E_TMP/cpack.log")"
shopt -s nullglob
runtime_debs=("$DEBS"/particles_*_amd64.deb)
dev_debs=("$DEBS"/particles-dev_*_amd64.deb)
video_debs=("$DEBS"/particles-video_*_amd64.deb)
shopt -u nullglob
[ ${#runtime_debs[@]} = 1 ] && [ ${#dev_debs[@]} = 1 ] && [ ${#video_debs[@]} = 1 ] ||
    fail "expected one particles, one particles-dev and one particles-video package: $(ls "$DEBS")"
RUNTIME_DEB=${runtime_debs[0]}
DEV_DEB=${dev_debs[0]}
VIDEO_DEB=${video_debs[0]}
RUNTIME=$E2E_TMP/runtime
DEV=$E2E_TMP/dev
VIDEO=$E2E_TMP/video
dpkg-deb -x "$RUNTIME_DEB" "$RUNTIME"
dpkg-deb -x "$DEV_DEB" "$DEV"
dpkg-deb -x "$VIDEO_DEB" "$VIDEO"

# What each package holds.
MULTIARCH=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expect_files() {
    local root=$1
    shift
    local f
    for f in "$@"; do
        [ -f "$root/$f" ] || fail "$(basename "$root") package lacks $f"
    done
}
expect_files "$RUNTIME" usr/bin/particles usr/bin/osc-play usr/bin/phone-remote \
    usr/share/applications/particles.desktop usr/share/icons/hicolor/scalable/apps/particles.svg \
    usr/share/doc/particles/copyright usr/share/man/man1/particles.1.gz usr/share/man/man1/osc-play.1.gz \
    usr/share/man/man1/phone-remote.1.gz
expect_files "$DEV" usr/include/particles/particles.h usr/include/particles/particles-osc.h \
    usr/include/particles/ofxOscSender.h usr/share/man/man1/particles-new-sketch.1.gz \
    usr/share/doc/particles-dev/html/index.html usr/share/doc/particles-dev/examples/tuio-speed/CMakeLists.txt \
    usr/share/doc/particles-dev/examples/osc-circles/Sketch.cpp usr/share/doc/particles-dev/examples/hello/main.cpp usr/include/particles/ofBaseApp.h usr/include/particles/ofAppRunner.h \
    usr/include/particles/ofGraphics.h usr/include/particles/ofxOscReceiver.h \
    usr/include/particles/ofImage.h usr/include/particles/ofTrueTypeFont.h \
    "usr/lib/$MULTIARCH/libparticles-framework.a" "usr/lib/$MULTIARCH/libparticles-osc.a" \
    "usr/lib/$MULTIARCH/cmake/Particles/ParticlesConfig.cmake" usr/bin/particles-new-sketch \
    usr/share/doc/particles-dev/copyright
for program in particles osc-play phone-remote; do
    [ -x "$RUNTIME/usr/bin/$program" ] || fail "$program is not executable"
done
# The video library, in its own package, which the other two depend on;
# neither of them links FFmpeg.
expect_files "$VIDEO" "usr/lib/$MULTIARCH/particles/libparticles-video.so" usr/share/doc/particles-video/copyright
for deb in "$RUNTIME_DEB" "$DEV_DEB"; do
    dpkg-deb -f "$deb" Depends | grep -q "particles-video (= $(dpkg-deb -f "$VIDEO_DEB" Version))" ||
        fail "$(basename "$deb") does not depend on this particles-video"
    ! dpkg-deb -f "$deb" Depends | grep -qE "libav(codec|format|util)|libswscale" || fail "$(basename "$deb") depends on FFmpeg"
done
dpkg-deb -f "$VIDEO_DEB" Depends | grep -q "libavcodec" || fail "particles-video does not depend on libavcodec"
# Headers go in one flat folder; a module's private subfolder stays out.
[ -z "$(find "$DEV/usr/include/particles" -mindepth 1 -type d)" ] || fail "the headers have subfolders"
for internal in ofxOscDecoder.h ofxOscPacketCheck.h ofGraphicsState.h ofAppGlutWindowState.h ofGlyphAtlas.h \
    ofImageCodec.h ofInputState.h ofSoundPlayer.h ofQtUtils.h; do
    [ ! -e "$DEV/usr/include/particles/$internal" ] || fail "the framework's own $internal is installed"
done
# Every installed header includes only installed headers or the system's.
for header in "$DEV"/usr/include/particles/*.h; do
    while read -r included; do
        [ -f "$DEV/usr/include/particles/$included" ] ||
            fail "$(basename "$header") includes \"$included\", which is not installed"
    done < <(sed -n 's/^#include "\(.*\)".*/\1/p' "$header")
done

# Each manual page renders without a complaint from man.
for page in "$RUNTIME"/usr/share/man/man1/*.1.gz "$DEV"/usr/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$E2E_TMP/man.err") ||
        fail "man cannot render $name: $(cat "$E2E_TMP/man.err")"
    [ ! -s "$E2E_TMP/man.err" ] || fail "man warns about $name: $(cat "$E2E_TMP/man.err")"
    grep -q "^NAME" <<<"$rendered" && grep -q "^ *$name " <<<"$rendered" || fail "the page of $name names no $name"
done
# Beyond what --help says: where to look next, the files a program reads,
# and what its exit status means; dated by the sources' last commit, as
# help2man writes it, never the epoch.
if last_commit=$(git -C "$SRC" log -1 --format=%ct 2>/dev/null); then
    man_date=$(LC_ALL=C date -u -d "@$last_commit" '+%B %Y')
fi
for page in "$RUNTIME"/usr/share/man/man1/*.1.gz "$DEV"/usr/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    sections="SEE ALSO|EXIT STATUS"
    case $name in particles | phone-remote | particles-new-sketch) sections="$sections|FILES" ;; esac
    IFS='|' read -ra wanted <<<"$sections"
    for section in "${wanted[@]}"; do
        grep -qx "$section" <<<"$rendered" || fail "the page of $name has no $section"
    done
    footer=$(grep -v '^ *$' <<<"$rendered" | tail -n 1)
    [[ $footer != *1970* ]] || fail "the page of $name is dated 1970: $footer"
    [ -z "${man_date:-}" ] || [[ $footer == *"$man_date"* ]] || fail "the page of $name is not dated $man_date: $footer"
done
grep -q "phone-remote/cert.pem" <<<"$(man -l "$RUNTIME/usr/share/man/man1/phone-remote.1.gz" 2>/dev/null)" ||
    fail "the page of phone-remote does not name its certificate"
grep -q "/usr/share/particles/sketch-template" <<<"$(man -l "$DEV/usr/share/man/man1/particles-new-sketch.1.gz" 2>/dev/null)" ||
    fail "the page of particles-new-sketch does not name the template it reads"
grep -q "^ *130, 143" <<<"$(MANWIDTH=80 man -l "$RUNTIME/usr/share/man/man1/particles.1.gz" 2>/dev/null)" ||
    fail "the page of particles does not explain status 130 and 143"

# The documents README.md links, installed beside the examples, with every
# relative link resolving there; and the reference opening on a start page
# with the guide, the gallery's pictures and where the examples are.
DOC=$DEV/usr/share/doc/particles-dev
expect_files "$DEV" usr/share/doc/particles-dev/README.md usr/share/doc/particles-dev/docs/framework.md \
    usr/share/doc/particles-dev/docs/gallery.md usr/share/doc/particles-dev/docs/osc.md \
    usr/share/doc/particles-dev/docs/gallery/truetype.png usr/share/doc/particles-dev/tools/phone-remote/README.md
python3 "$SRC/tests/docs/check_links.py" "$DOC" >"$E2E_TMP/links.log" || fail "installed links: $(cat "$E2E_TMP/links.log")"
# The particles package carries the installation guide alone.
guide=$RUNTIME/usr/share/doc/particles/installation.md
[ -f "$guide" ] || fail "particles lacks its installation guide"
while read -r target; do
    [ -e "$(dirname "$guide")/${target%%#*}" ] || fail "the installed installation guide links $target, which is not there"
done < <(grep -o '](\([^)]*\))' "$guide" | sed 's/^](//; s/)$//' | grep -v -e ':' -e '^#' || true)
start=$DOC/html/index.html
grep -q "Gallery</h[1-6]>" "$start" || fail "the reference's start page has no gallery"
grep -q "/usr/share/doc/particles-dev/examples" "$start" || fail "the start page does not say where the examples are"
grep -q "ofSetFrameRate" "$start" || fail "the start page is not the framework guide"
pictures=$(grep -o '<img src="[^"]*"' "$start" | sed 's/<img src="//; s/"$//')
[ "$(wc -l <<<"$pictures")" -ge 8 ] || fail "the start page shows fewer than the gallery's eight pictures: $pictures"
# Every link that is not a URL (nor an anchor alone) names an installed file.
links=$(grep -o 'href="[^"]*"' "$start" | sed 's/^href="//; s/"$//; s/#.*//' | grep -v ':' | grep -v '^$' || true)
for target in $pictures $links; do
    [ -e "$DOC/html/$target" ] || fail "the start page links $target, which is not installed"
done

# The licence, in Debian's machine-readable form.
for package in "$RUNTIME" "$DEV" "$VIDEO"; do
    grep -qx "License: Expat" "$package/usr/share/doc/$(basename "$package" | sed 's/^runtime$/particles/; s/^dev$/particles-dev/; s/^video$/particles-video/')/copyright" ||
        fail "the copyright file of $(basename "$package") names no Expat (MIT) licence"
done

# The desktop entry is valid and starts the packaged sketch with its icon.
desktop=$RUNTIME/usr/share/applications/particles.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
[ "$(sed -n 's/^Exec=//p' "$desktop")" = "particles" ] || fail "the desktop entry does not start particles"
[ -f "$RUNTIME/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$desktop").svg" ] ||
    fail "the desktop entry's icon is not in the package"

# Every shared library the programs need comes from a package that particles
# depends on, so installing it pulls them all in. One a program opens by its
# soname at run time (Avahi's client, libsystemd) is no NEEDED entry, so no
# shlibdeps finds it: it is declared by hand, Depends or Recommends.
known_libraries=$(ldconfig -p)
fields() { dpkg-deb -f "$RUNTIME_DEB" "$@" | sed 's/^[A-Za-z-]*: //' | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g'; }
depends=$(fields Depends)
declared=$(fields Depends Recommends)
package_of() {  # <library> <program>: the package that installs it here
    local path owner
    path=$(awk -v lib="$1" '$1 == lib && /x86-64/ {print $NF; exit}' <<<"$known_libraries")
    [ -n "$path" ] || fail "$2 needs $1, which is not installed here"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null || true)
    owner=${owner%%:*}
    [ -n "$owner" ] || fail "no package owns $path"
    echo "$owner"
}
for program in particles osc-play phone-remote; do
    binary=$RUNTIME/usr/bin/$program
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    while read -r library; do
        owner=$(package_of "$library" "$program")
        grep -qx "$owner" <<<"$depends" || fail "$program needs $library from $owner, which is not a dependency"
    done <<<"$needed"
    opened=$(strings -a "$binary" | grep -E '^lib[A-Za-z0-9_+-]+\.so\.[0-9]+$' | grep -vxF "$needed" | sort -u || true)
    if [ "$program" = particles ]; then
        for expected in libavahi-client.so.3 libsystemd.so.0; do
            grep -qx "$expected" <<<"$opened" || fail "particles is not seen to open $expected: $opened"
        done
    fi
    while read -r library; do
        [ -n "$library" ] || continue
        owner=$(package_of "$library" "$program")
        grep -qx "$owner" <<<"$declared" ||
            fail "$program opens $library from $owner, which is neither a dependency nor recommended"
    done <<<"$opened"
done
# The installed truetype example loads DejaVu Sans from its Debian path.
dpkg-deb -f "$DEV_DEB" Recommends | grep -qw "fonts-dejavu-core" ||
    fail "particles-dev does not recommend fonts-dejavu-core, the font of its truetype example"
for headers in libpoco-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev; do
    dpkg-deb -f "$DEV_DEB" Depends | grep -q "$headers" || fail "particles-dev does not depend on $headers"
done

# Debian's own checks.
lintian --fail-on error,warning "$RUNTIME_DEB" "$DEV_DEB" "$VIDEO_DEB" >"$E2E_TMP/lintian.log" 2>&1 ||
    { cat "$E2E_TMP/lintian.log" >&2; fail "lintian reports errors or warnings"; }

# Nothing installed points into this tree.
if grep -rlF "$SRC" "$RUNTIME" "$DEV" "$VIDEO" >&2; then
    fail "packaged files name the source tree $SRC"
fi

echo "PASS"
