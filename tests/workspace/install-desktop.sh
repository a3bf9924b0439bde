#!/bin/sh
# cmake --install puts the program on the path, the desktop entry where menus read it and the icon
# under the name the entry gives.
set -u
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "cmake --install failed"; exit 1; }
fail=0
for file in bin/tessaline share/applications/tessaline.desktop share/icons/hicolor/scalable/apps/tessaline.svg; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; fail=1; }
done
entry=$prefix/share/applications/tessaline.desktop
[ "$(head -1 "$entry")" = "[Desktop Entry]" ] || { echo "no [Desktop Entry] group"; fail=1; }
for line in Type=Application Name=Tessaline Exec=tessaline Icon=tessaline Terminal=false; do
    grep -qx "$line" "$entry" || { echo "desktop entry lacks $line"; fail=1; }
done
# The icon is well-formed SVG with a view box, so that it scales.
python3 - "$prefix/share/icons/hicolor/scalable/apps/tessaline.svg" <<'PY' || fail=1
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
if root.tag != "{http://www.w3.org/2000/svg}svg" or "viewBox" not in root.attrib:
    sys.exit("the icon is no scalable SVG")
PY
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail=1
fi
[ $fail -eq 0 ] && echo "program, desktop entry and icon installed"
exit $fail
