#!/usr/bin/env bash
# Makes (or removes) a network share of the Windows fault tests under Wine: Wine takes a path
# \\HOST\SHARE\... for the directory that $WINEPREFIX/dosdevices/unc/HOST/SHARE names, so that a
# library can be loaded from a network path without a network. The prefix is the one that
# scripts/wine-run uses. It is made first (by wine-run itself), since Wine makes a prefix's drives
# only in a prefix directory that does not yet exist: a share made in a new prefix would leave it
# without its C: drive, and every Windows test hanging in the prefix's first start.
#   unc_share.sh make HOST SHARE DIRECTORY | remove HOST SHARE
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix="${QRV_WINEPREFIX:-$here/build/wineprefix}"
action=$1
link="$prefix/dosdevices/unc/$2/$3"
case $action in
make)
    bash "$here/scripts/wine-run" cmd /c exit </dev/null >/dev/null 2>&1
    mkdir -p "$4" "$(dirname "$link")"
    ln -sfn "$4" "$link"
    ;;
remove)
    rm -f "$link"
    ;;
esac
