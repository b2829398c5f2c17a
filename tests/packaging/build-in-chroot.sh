#!/bin/sh
# Run inside a clean chroot by check-in-chroot.sh, as root, in the folder
# that holds the source package and host-versions: builds the binary
# packages as a Debian developer does on a clean machine. The source is
# unpacked, its build dependencies installed by apt-get build-dep ./ alone,
# then given the versions that the machine of the ordinary build had, where
# the archive still has them (host-versions: "package version" lines), so
# that both builds compile with the same headers and tools; then
# dpkg-buildpackage builds them with the test suite. The unpacked tree goes
# afterwards; the packages, the .buildinfo and build.log stay. Its status
# is dpkg-buildpackage's; aligned.txt lists what it could not align.
#
# Usage: build-in-chroot.sh <source package .dsc> <jobs>
set -eu
dsc=$1
jobs=$2
here=$(pwd)
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
exec >build.log 2>&1

dpkg-source -x "$dsc" tree
cd tree
apt-get build-dep -y -q --no-install-recommends ./

: >"$here/aligned.txt"
wanted=
while read -r package version; do
    installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || continue
    [ "$installed" = "$version" ] && continue
    if apt-cache madison "$package" | awk -F ' [|] ' '{ print $2 }' | grep -qxF "$version"; then
        wanted="$wanted $package=$version"
    else
        echo "$package: $installed in the chroot, $version in the ordinary build (no longer in the archive)" >>"$here/aligned.txt"
    fi
done <"$here/host-versions"
if [ -n "$wanted" ]; then
    # shellcheck disable=SC2086 # one word for each package
    apt-get install -y -q --no-install-recommends --allow-downgrades $wanted ||
        echo "could not give every build dependency the ordinary build's version:$wanted" >>"$here/aligned.txt"
fi

status=0
DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b || status=$?
cd "$here"
rm -rf tree
exit "$status"
