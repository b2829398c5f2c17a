# Shared by the scripts: install what is missing, build.
set -euo pipefail

ORDAVIA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORDAVIA_BUILD=${ORDAVIA_BUILD:-$ORDAVIA_ROOT/build}
# ORDAVIA_JOBS sets the number of build and test jobs (default: every core).
ORDAVIA_JOBS=${ORDAVIA_JOBS:-$(nproc)}

# Debian 12 packages that building the game and running it need: what
# scripts/play installs (debian/control's Build-Depends without the tests').
ORDAVIA_PLAY_PACKAGES=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev libxcb1-dev
    libwayland-dev wayland-protocols libwayland-bin libcups2-dev
    fonts-ipafont-gothic qt6-wayland
)

# What scripts/test installs: the above, and what the tests and the Debian
# packages' test need.
ORDAVIA_PACKAGES=(
    "${ORDAVIA_PLAY_PACKAGES[@]}"
    git
    libgtest-dev libbenchmark-dev
    fonts-noto-cjk
    xvfb xauth poppler-utils
    desktop-file-utils appstream
    dpkg-dev debhelper file lintian blhc groff man-db
    weston
    openbox xdotool
    orca at-spi2-core python3-pyatspi dbus-daemon
    qt6ct qt6-gtk-platformtheme
    # the NTFS, exFAT and FAT file systems that tests make and mount
    ntfs-3g exfatprogs exfat-fuse dosfstools fusefat
    # the print spooler that tests start, with its PDF printer
    cups-daemon cups-client cups-filters ghostscript
    # the spreadsheets the editor's clipboard is tested with
    libreoffice-calc gnumeric
)

# What scripts/package needs on top: a clean chroot of Debian 12 to build
# the packages in, and autopkgtest to test them as installed.
ORDAVIA_PACKAGE_PACKAGES=(
    mmdebstrap autopkgtest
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
# installer, xdotool, which finds a program's window on the display, the
# locales' sources, for tests on a Japanese Windows, and a CUPS spooler with
# its filters, which the tests start to print through wine's printers.
ORDAVIA_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    wine wine64
    cmake ninja-build perl python3 pkg-config dpkg-dev locales
    qt6-base-dev qt6-base-dev-tools googletest
    fonts-ipafont-gothic qt6-translations-l10n
    xvfb xauth xdotool
    nsis
    cups-daemon cups-client cups-filters ghostscript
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
