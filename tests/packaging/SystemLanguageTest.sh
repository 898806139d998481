#!/usr/bin/env bash
# The package's install step turns the system's locale into a language of the
# manager: every answer must be a language folder, and these locales must map.
#
#   SystemLanguageTest.sh SYSTEM_LANGUAGE STRING_FOLDER
set -euo pipefail
script=$1
strings=$2
failed=0
while read -r locale expected; do
  got=$(env -i "$script" "$locale")
  [ -d "$strings/$got" ] || { echo "no language folder $got (for $locale)"; failed=1; }
  [ "$got" = "$expected" ] || { echo "$locale gives $got, not $expected"; failed=1; }
done <<'CASES'
de_DE.UTF-8 German
pt_BR.UTF-8 Brazil
pt_PT Portuguese
zh_TW.UTF-8 Taiwan
zh_CN.GB18030 China
sr_RS@latin Serbian
nl_BE Holland
C English
en_GB.UTF-8 English
fy_NL English
CASES
exit $failed
