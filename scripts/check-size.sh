#!/usr/bin/env bash
# Fails when the executable is larger than the 1 MiB the program stays
# within. The build links stripped, so this is the released size before a
# signature is added (a few kB).
set -euo pipefail
limit=1048576
size=$(stat -c %s "$1")
echo "$1: $size bytes (limit $limit, $((limit - size)) left)"
[ "$size" -le "$limit" ]
