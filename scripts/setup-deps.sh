#!/bin/sh
# Installs every Debian package the build, the tests and the demo need; quiet when all are there.
set -eu

PACKAGES="cmake ninja-build g++ ccache pkg-config git
qt6-base-dev libqscintilla2-qt6-dev libgl-dev
unixodbc unixodbc-dev libsqliteodbc odbc-postgresql tdsodbc sqlite3
libssh-dev libssl-dev openssh-server
libgtest-dev libgmock-dev libbenchmark-dev
postgresql postgresql-client python3"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
