#!/bin/sh
# The core (app ... session) never includes a window header.
src=$1
hits=$(grep -rnE '#include *[<"](QtWidgets|QtGui|QWidget|QMessageBox|QDialog|QApplication|QMainWindow|Qsci|ui_)' \
    "$src/app" "$src/log" "$src/db" "$src/schema" "$src/engine" "$src/session" 2>/dev/null)
if [ -n "$hits" ]; then
    echo "window headers in the core:"
    echo "$hits"
    exit 1
fi
echo "core is free of window headers"
