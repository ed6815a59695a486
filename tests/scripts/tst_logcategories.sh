#!/usr/bin/env bash
# Every log call in the program's code names its layer's category
# (platform/Log.h), so a log can be filtered by layer: a bare qDebug(),
# qInfo(), qWarning() or qCritical() fails this test with its places.
#   tst_logcategories.sh SOURCE_ROOT
set -uo pipefail
cd "$1" || exit 1
found="$(grep -rnE '(^|[^A-Za-z_])q(Debug|Info|Warning|Critical)\(' --include='*.cpp' --include='*.h' \
  analytics app cli data device emulator model online pages platform store | grep -v '^platform/Log\.')"
if [ -n "$found" ]; then
  echo "FAIL!  : log calls without a category:"
  echo "$found"
  exit 1
fi
echo "PASS   : every log call in the program names its category"
