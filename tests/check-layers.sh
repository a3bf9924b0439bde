#!/bin/sh
# Layers read bottom-up: a folder of src/ includes only itself and the folders its row allows, and no
# folder below the windows includes a window header. Prints each offending include line.
src=$1

# folder: the folders it may include besides itself.
allowed() {
    case $1 in
    base) echo "" ;;
    log) echo "base" ;;
    db/access) echo "base log" ;;
    db) echo "base log db/access" ;;
    schema) echo "base log db/access db" ;;
    engine) echo "base log db/access db schema" ;;
    session) echo "base log db/access db schema engine" ;;
    kinds/*) echo "base log db/access db schema engine session" ;;
    app) echo "base log db/access db schema engine session kinds" ;;
    wizard) echo "base log db/access db schema engine session kinds app" ;;
    workspace) echo "base log db/access db schema engine session kinds app wizard" ;;
    *) echo "-" ;;
    esac
}

# The folder a path of src/ belongs to: db/access and each kind are folders of their own.
folder_of() {
    case $1 in
    db/access/*) echo db/access ;;
    kinds/*/*) echo "$1" | cut -d/ -f1-2 ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
    esac
}

status=0
cd "$src" || exit 2
for file in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
    from=$(folder_of "$file")
    [ -z "$from" ] && continue
    ok=$(allowed "$from")
    if [ "$ok" = "-" ]; then
        echo "$file: folder $from has no row in the layer table"
        status=1
        continue
    fi
    grep -n '^#include "' "$file" | while IFS= read -r line; do
        target=$(echo "$line" | sed 's/^[0-9]*:#include "\([^"]*\)".*/\1/')
        case $target in */*) ;; *) continue ;; esac
        to=$(folder_of "$target")
        [ "$to" = "$from" ] && continue
        # A kind may include any folder below it, never another kind.
        case " $ok " in
        *" $to "*) continue ;;
        *" kinds "*) case $to in kinds/*) continue ;; esac ;;
        esac
        echo "$file:$line: $from may not include $to"
    done
done > /tmp/check-layers.$$
if [ -s /tmp/check-layers.$$ ]; then
    cat /tmp/check-layers.$$
    status=1
fi
rm -f /tmp/check-layers.$$

case $status in 0) ;; *) exit $status ;; esac

hits=$(grep -rnE '#include *[<"](QtWidgets|QtGui|QWidget|QMessageBox|QDialog|QApplication|QMainWindow|Qsci|ui_)' \
    base log db schema engine session kinds app 2>/dev/null)
if [ -n "$hits" ]; then
    echo "window headers below the windows:"
    echo "$hits"
    exit 1
fi
echo "every include follows the layers"
