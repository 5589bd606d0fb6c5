#!/usr/bin/env bash
# Builds the sample medium's packages from the source trees beside this
# script into the package folders of a medium.
# Usage: build-packages.sh MEDIUM_DIR
#
# Each folder here with a package.info is one package source: files/ holds
# what the package installs below /opt/tavik-sample/<short name>, where the
# short name is the package name without "tavik-sample-". Every package is
# built as a .deb (dpkg-deb, explicit Installed-Size) into
# dists/stable/<DEB_DIR>/binary-i386, and unless RPM=no as a .rpm (rpmbuild,
# no automatic dependencies) into dists/redhat/i386.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
medium=$1
version=2.0
release=1
prefix=/opt/tavik-sample

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf "$medium/dists"
mkdir -p "$medium/dists/stable/non-free/binary-i386" "$medium/dists/stable/main/binary-i386" \
         "$medium/dists/redhat/i386"

build_deb() {
    local name=$1 short=$2 source=$3 debdir=$4
    local root="$work/deb-$name"
    mkdir -p "$root/DEBIAN" "$root$prefix/$short"
    cp -R "$source/files/." "$root$prefix/$short/"
    local size
    size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
    cat > "$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version-$release
Architecture: all
Maintainer: Tavik Sample Packaging <packages@tavik.invalid>
Installed-Size: $size
Section: misc
Priority: optional
Description: $SUMMARY
 $DESCRIPTION
CONTROL
    dpkg-deb --root-owner-group -Zgzip --build "$root" \
        "$medium/dists/stable/$debdir/binary-i386/${name}_${version}-${release}_all.deb" >/dev/null
}

build_rpm() {
    local name=$1 short=$2 source=$3
    local top="$work/rpm-$name"
    mkdir -p "$top/SPECS"
    cat > "$top/SPECS/$name.spec" <<SPEC
Name: $name
Version: $version
Release: $release
Summary: $SUMMARY
License: Sample
BuildArch: noarch
AutoReqProv: no
%global __os_install_post %{nil}
%global _build_id_links none

%description
$DESCRIPTION

%install
mkdir -p %{buildroot}$prefix/$short
cp -R "$source/files/." %{buildroot}$prefix/$short/

%files
$prefix/$short
SPEC
    rpmbuild -bb --quiet \
        --define "_topdir $top" \
        --define "_rpmdir $medium/dists/redhat/i386" \
        --define "_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm" \
        --define "_dbpath $top/rpmdb" \
        "$top/SPECS/$name.spec" >/dev/null
}

for info in "$here"/*/package.info; do
    source_dir=$(dirname "$info")
    NAMES="" SUMMARY="" DESCRIPTION="" DEB_DIR="" RPM=""
    # shellcheck source=/dev/null
    . "$info"
    for name in $NAMES; do
        short=${name#tavik-sample-}
        build_deb "$name" "$short" "$source_dir" "$DEB_DIR"
        if [ "$RPM" = yes ]; then
            build_rpm "$name" "$short" "$source_dir"
        fi
    done
done
