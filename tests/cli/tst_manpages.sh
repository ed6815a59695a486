#!/usr/bin/env bash
# The manual pages: they format without a warning, and every command and
# option the programs' own --help names is in them.
#   tst_manpages.sh BUILD_DIR/app SOURCE/docs/man
set -uo pipefail
bin="$1" pages="$2"
command -v man >/dev/null || { echo "SKIP: man is missing"; exit 77; }
failed=0
for page in "$pages"/*.1; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then echo "FAIL!  : $(basename "$page") formats with warnings: $warnings"; failed=1
  else echo "PASS   : $(basename "$page") formats without a warning"; fi
done
# named PAGE WORDS...: each word is in the formatted page.
named() {
  local page="$1"; shift
  local text missing=()
  text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pages/$page" 2>/dev/null | col -b)"
  for word in "$@"; do grep -qF -- "$word" <<<"$text" || missing+=("$word"); done
  if [ ${#missing[@]} -gt 0 ]; then echo "FAIL!  : $page lacks: ${missing[*]}"; failed=1
  else echo "PASS   : $page names all $# commands and options of --help"; fi
}
export QT_QPA_PLATFORM=offscreen
mapfile -t ctl < <("$bin/harrierctl" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z][a-z ]*[a-z]\)  .*/\1/p' | sed 's/ *$//')
mapfile -t ctlopts < <("$bin/harrierctl" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
named harrierctl.1 "${ctl[@]}" "${ctlopts[@]}" "EXIT STATUS" "ENVIRONMENT" "FILES" "EXAMPLES" "org.harrierdriver.harrierdriver.Mouse1"
mapfile -t appopts < <("$bin/HarrierDriver" --help 2>&1 | grep -oE -- '(^|\s)--?[a-z][a-z-]*' | tr -d ' ' | sort -u)
named HarrierDriver.1 "${appopts[@]}" "EXIT STATUS" "ENVIRONMENT" "FILES"
exit $failed
