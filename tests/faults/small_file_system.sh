#!/usr/bin/env bash
# Mounts (or unmounts) the small file system of the Windows fault tests: a tmpfs that the tests,
# running under Wine, fill up to play a nearly full disk. A Windows test process cannot mount one
# itself, so the test run does it around them, as root. Where mounting is not allowed, nothing is
# mounted and the tests that need it are skipped (they see no small file system).
#   small_file_system.sh mount DIRECTORY BYTES | unmount DIRECTORY
set -u
action=$1
directory=$2
case $action in
mount)
    mkdir -p "$directory"
    if mountpoint -q "$directory"; then
        umount "$directory" 2>/dev/null || true
    fi
    mount -t tmpfs -o "size=$3,nosuid,nodev" qrv-small "$directory" 2>/dev/null ||
        echo "a small file system cannot be mounted here; the tests that need one are skipped"
    ;;
unmount)
    if mountpoint -q "$directory"; then
        umount "$directory" || umount -l "$directory"
    fi
    ;;
esac
exit 0
