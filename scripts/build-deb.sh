#!/usr/bin/env bash
# Builds the Debian package from the committed tree (git archive of HEAD,
# so nothing half-edited or built goes in) and checks it with lintian.
#   scripts/build-deb.sh [OUT_DIR]   (default: build-deb/)
# The package and lintian's report land in OUT_DIR.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/build-deb}")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The build dependencies (debian/control) are the project's own; the packaging tools come on top.
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/install-deps.sh" debhelper lintian fakeroot dpkg-dev

mkdir -p "$OUT" "$WORK/harrierdriver"
git -C "$ROOT" archive HEAD | tar -x -C "$WORK/harrierdriver"
(cd "$WORK/harrierdriver" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b) \
  >"$OUT/build.log" 2>&1 || { tail -40 "$OUT/build.log"; echo "package build failed (log: $OUT/build.log)"; exit 1; }
cp "$WORK"/*.deb "$WORK"/*.changes "$WORK"/*.buildinfo "$OUT"/
changes="$(ls "$OUT"/harrierdriver_*.changes | tail -1)"
# Errors and warnings fail; --pedantic notes are fixed or overridden with a reason each.
lintian --pedantic --info --display-info --fail-on error,warning "$changes" | tee "$OUT/lintian.txt"
echo "package: $(ls "$OUT"/harrierdriver_*.deb | tail -1)"
