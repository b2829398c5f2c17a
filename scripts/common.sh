# Shared by scripts/play and scripts/test: install what is missing, build.
set -euo pipefail

ORDAVIA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORDAVIA_BUILD=${ORDAVIA_BUILD:-$ORDAVIA_ROOT/build}
# ORDAVIA_JOBS sets the number of build and test jobs (default: every core).
ORDAVIA_JOBS=${ORDAVIA_JOBS:-$(nproc)}

# Debian 12 packages the build, the game, the tests and the Debian packages
# need (debian/control's Build-Depends among them).
ORDAVIA_PACKAGES=(
    g++ cmake make pkg-config git
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev libxcb1-dev
    libwayland-dev wayland-protocols
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic fonts-noto-cjk
    xvfb xauth poppler-utils
    desktop-file-utils appstream
    dpkg-dev debhelper file lintian groff man-db
    weston qt6-wayland
    openbox xdotool
    orca at-spi2-core python3-pyatspi dbus-daemon
    qt6ct qt6-gtk-platformtheme
)

# What .ci/run's gates need on top: clang-format, and clang with libFuzzer and
# its sanitizer runtimes (the GCC sanitizer build needs nothing more).
ORDAVIA_GATE_PACKAGES=(
    clang libclang-rt-14-dev clang-format
)

# What scripts/windows needs on top of the host's Qt (the tools the Windows
# Qt is built with): the mingw-w64 compiler with POSIX threads, wine to run
# what it makes, Qt's build tools, the source packages' tools, GoogleTest's
# source, the board's faces and the toolkit's translations, nsis for the
# installer, xdotool, which finds a program's window on the display, and the
# locales' sources, for tests on a Japanese Windows.
ORDAVIA_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    wine wine64
    cmake ninja-build perl python3 pkg-config dpkg-dev locales
    qt6-base-dev qt6-base-dev-tools googletest
    fonts-ipafont-gothic qt6-translations-l10n
    xvfb xauth xdotool
    nsis
)

ordavia_install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run (an update in the background) holds the lock a while.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -q
    "${sudo[@]}" apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# ORDAVIA_WERROR=ON (as .ci/run sets it) makes every warning an error.
# ordavia_build [--target <target>...] [<cmake option>...]: every target
# unless some are named.
ordavia_build() {
    local targets=()
    while [ "${1:-}" = --target ]; do
        targets+=(--target "$2")
        shift 2
    done
    cmake -S "$ORDAVIA_ROOT" -B "$ORDAVIA_BUILD" -DORDAVIA_WERROR="${ORDAVIA_WERROR:-OFF}" "$@" >/dev/null
    cmake --build "$ORDAVIA_BUILD" --parallel "$ORDAVIA_JOBS" "${targets[@]}"
}
