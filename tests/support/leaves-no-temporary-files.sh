#!/usr/bin/env bash
# Runs a test with a temporary folder of its own (TMPDIR) and fails it when it
# leaves anything there: runs after runs would fill the machine's /tmp.
#
#   leaves-no-temporary-files.sh COMMAND [ARG...]
set -uo pipefail
folder=$(mktemp -d "${TMPDIR:-/tmp}/orvane-test-tmp.XXXXXX") || exit 1
TMPDIR=$folder "$@"
status=$?
left=$(find "$folder" -mindepth 1 -maxdepth 1)
rm -rf "$folder"
if [ -n "$left" ]; then
  echo "FAILED: the test left in its temporary folder: $left" >&2
  exit 1
fi
exit "$status"
