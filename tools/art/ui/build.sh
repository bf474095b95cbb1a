#!/usr/bin/env bash
# Rebuilds every interface sprite, the map pictures and Resources/UI/manifest.json.
# Needs rsvg-convert (librsvg2-bin), ImageMagick, cwebp (webp), fonts-noto-cjk,
# fonts-quicksand and python3-pil. Pass group words to rebuild only some
# pictures, --sheet to write contact sheets to /tmp/pimo_ui_sheets.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for t in rsvg-convert convert montage cwebp; do
  command -v "$t" >/dev/null || { echo "missing $t (run tools/setup-content)" >&2; exit 1; }
done
exec /usr/bin/python3 "$here/build.py" "$@"
