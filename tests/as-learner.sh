#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a learner would run the program: as a user whom file
# permissions bind, with the temporary folder (and so the user folders in it)
# on a small file system of its own, which the test may fill to the last byte
# and free again. Both live in a private mount namespace, gone with the test.
# Exits 77 (skipped) where the system allows no namespace.
# Usage: as-learner.sh SIZE PROGRAM [ARGUMENTS...]
set -eu
size=$1
shift
place=$(mktemp -d)
trap 'rmdir "$place"/learner "$place"/program "$place" 2>/dev/null || true' EXIT
chmod 0755 "$place"
mkdir "$place/learner" "$place/program"
# The program is copied in: the build folder may be one the learner cannot enter.
inside='
set -eu
place=$1 size=$2 user=$3 group=$4
shift 4
mount -t tmpfs -o size=2g,mode=0755 tmpfs "$place/program"
mount -t tmpfs -o "size=$size,mode=0777" tmpfs "$place/learner"
cp "$1" "$place/program/"
program="$place/program/$(basename "$1")"
shift
export TMPDIR="$place/learner" HOME="$place/learner" LADOVIK_LEARNER_FS="$place/learner"
if [ "$user" = 0 ]; then
    exec setpriv --reuid=65534 --regid=65534 --clear-groups "$program" "$@"
else
    exec unshare --user --map-user="$user" --map-group="$group" "$program" "$@"
fi
'
status=0
if [ "$(id -u)" = 0 ]; then
    unshare --mount --propagation private sh -c "$inside" sh "$place" "$size" 0 0 "$@" || status=$?
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    unshare --user --map-root-user --mount --propagation private \
        sh -c "$inside" sh "$place" "$size" "$(id -u)" "$(id -g)" "$@" || status=$?
else
    echo "as-learner.sh: no private mount namespace can be made here" >&2
    status=77
fi
exit $status
