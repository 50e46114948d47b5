#!/usr/bin/env python3
"""Reads and sets single keys of the program's settings file in whatever
encoding the private-profile functions chose (UTF-16LE with BOM, or ANSI).

  ini.py get FILE SECTION KEY        prints the value (nothing when absent)
  ini.py set FILE SECTION KEY VALUE  replaces or adds the key
"""
import re
import sys


def load(path):
    try:
        raw = open(path, "rb").read()
    except OSError:
        return "", True
    if raw[:2] == b"\xff\xfe":
        return raw[2:].decode("utf-16-le"), True
    return raw.decode("latin-1"), False


def get(text, sec, key):
    cur = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            cur = line[1:-1]
        elif cur == sec and "=" in line and line.split("=", 1)[0].strip() == key:
            return line.split("=", 1)[1].strip()
    return None


def put(text, sec, key, val):
    lines = text.splitlines()
    cur, last_of_sec = None, None
    for i, line in enumerate(lines):
        s = line.strip()
        if s.startswith("[") and s.endswith("]"):
            cur = s[1:-1]
        elif cur == sec and "=" in s:
            if s.split("=", 1)[0].strip() == key:
                lines[i] = "%s=%s" % (key, val)
                return "\r\n".join(lines) + "\r\n"
        if cur == sec:
            last_of_sec = i
    if last_of_sec is None:
        lines += ["[%s]" % sec, "%s=%s" % (key, val)]
    else:
        lines.insert(last_of_sec + 1, "%s=%s" % (key, val))
    return "\r\n".join(lines) + "\r\n"


def main():
    cmd, path, sec, key = sys.argv[1:5]
    text, utf16 = load(path)
    if cmd == "get":
        v = get(text, sec, key)
        if v is not None:
            print(v)
        return
    new = put(text, sec, key, sys.argv[5])
    open(path, "wb").write(b"\xff\xfe" + new.encode("utf-16-le") if utf16 else new.encode("latin-1"))


if __name__ == "__main__":
    main()
