#!/bin/sh
# Runs a command held to one core: the first of those this shell may run on.
set -eu
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
exec taskset -c "$cpu" "$@"
