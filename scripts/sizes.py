#!/usr/bin/env python3
"""The bytes each object file adds to a MinGW-linked exe, largest first, from
the GNU ld link map (-Wl,-Map=...): every kept input section but debug
information, summed per archive member or object.
Usage: sizes.py MAP [N]   (N lines, default 10; then the total)"""
import re, sys, collections
sizes = collections.Counter()
pending = None
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"^ (\.\S+)\s*$", line)
    if m: pending = m.group(1); continue
    m = re.match(r"^ (\.\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
    if m and (m.group(1) or pending):
        sec = m.group(1) or pending
        pending = None
        if sec.startswith(".debug") or int(m.group(2), 16) == 0: continue
        src = m.group(4).strip()
        src = re.sub(r"^.*/", "", src)
        sizes[src] += int(m.group(3), 16)
    else:
        pending = None
for src, n in sizes.most_common(int(sys.argv[2]) if len(sys.argv) > 2 else 10):
    print(f"{n:9d}  {src}")
print(sum(sizes.values()), "total")
