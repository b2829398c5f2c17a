# Shared by scripts/play and scripts/test: install what is missing, build.
set -euo pipefail

ORDAVIA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORDAVIA_BUILD=${ORDAVIA_BUILD:-$ORDAVIA_ROOT/build}

# Debian 12 packages the build, the game, the tests and the Debian package
# need.
ORDAVIA_PACKAGES=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev
    libwayland-dev wayland-protocols
    libgtest-dev libbenchmark-dev
    fonts-ipafont-gothic
    xvfb xauth poppler-utils
    desktop-file-utils appstream
    dpkg-dev file lintian
    weston qt6-wayland
    openbox xdotool
)

# What .ci/run's gates need on top: clang-format, and clang with libFuzzer and
# its sanitizer runtimes (the GCC sanitizer build needs nothing more).
ORDAVIA_GATE_PACKAGES=(
    clang libclang-rt-14-dev clang-format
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
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# ORDAVIA_WERROR=ON (as .ci/run sets it) makes every warning an error.
ordavia_build() {
    cmake -S "$ORDAVIA_ROOT" -B "$ORDAVIA_BUILD" -DORDAVIA_WERROR="${ORDAVIA_WERROR:-OFF}" "$@" >/dev/null
    cmake --build "$ORDAVIA_BUILD" --parallel "$(nproc)"
}
