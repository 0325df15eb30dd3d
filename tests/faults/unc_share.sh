#!/usr/bin/env bash
# Makes (or removes) a network share of the Windows fault tests under Wine: Wine takes a path
# \\HOST\SHARE\... for the directory that $WINEPREFIX/dosdevices/unc/HOST/SHARE names, so that a
# library can be loaded from a network path without a network. The prefix is the one that
# scripts/wine-run uses.
#   unc_share.sh make HOST SHARE DIRECTORY | remove HOST SHARE
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix="${QRV_WINEPREFIX:-$here/build/wineprefix}"
action=$1
link="$prefix/dosdevices/unc/$2/$3"
case $action in
make)
    mkdir -p "$4" "$(dirname "$link")"
    ln -sfn "$4" "$link"
    ;;
remove)
    rm -f "$link"
    ;;
esac
