#!/bin/sh
# Starts Poltrax. Its window reads the panel pictures from the working folder, so it starts in
# the folder installed with them. With arguments (the command line that writes pictures) the
# caller's folder stays, so that output names mean what they say; the program then finds the
# pictures beside itself.
set -e
here=$(dirname "$(readlink -f "$0")")
program="$here/@POLTRAX_PROGRAM_FROM_BIN@"
if [ "$#" -eq 0 ]; then
    cd "$here/@POLTRAX_PICTURES_FROM_BIN@"
fi
exec "$program" "$@"
