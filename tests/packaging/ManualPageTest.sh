#!/usr/bin/env bash
# orvanectl's manual page names every command, option and exit status that its
# usage text names, so a command added to the program cannot be left out of it.
#
#   ManualPageTest.sh ORVANECTL MANUAL_PAGE_SOURCE
set -euo pipefail
orvanectl=$1
page=$2
usage=$("$orvanectl" --help)
failed=0
missing() {
  echo "the manual page lacks $1"
  failed=1
}
# a command starts a line of the usage, indented by two blanks and followed by
# its arguments in capitals or by its description; in the page it starts the
# line of its entry, in bold
for command in $(sed -nE 's/^  ([a-z][a-z-]*)(  .*| [A-Z[].*)?$/\1/p' <<<"$usage" | sort -u); do
  grep -q "^\*$command\*" "$page" || missing "the command $command"
done
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
  grep -q -- "\*$option\*" "$page" || missing "the option $option"
done
for status in $(sed -n '/^Exit status:/,$p' <<<"$usage" | grep -o '\b[0-9]\b'); do
  grep -qx "\*$status\*" "$page" || missing "the exit status $status"
done
exit $failed
