#!/bin/sh
# Installs every Debian package the build, the tests and the demo need; quiet when all are there.
set -eu

PACKAGES="cmake ninja-build g++ ccache pkg-config git
qt6-base-dev libqscintilla2-qt6-dev libgl-dev
unixodbc unixodbc-dev libsqliteodbc odbc-postgresql tdsodbc sqlite3
libssh-dev libssl-dev libpq-dev libjemalloc-dev libsqlite3-dev openssh-server cron
libgtest-dev libgmock-dev libbenchmark-dev
postgresql postgresql-client python3 locales
xvfb xauth fonts-dejavu-core"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# The tests run the program under a German locale, whose numbers and dates it must not follow.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the locale de_DE.UTF-8"
    if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo "de_DE.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi
