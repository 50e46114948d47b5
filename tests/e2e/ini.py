"""The program's settings file read and changed in whatever encoding the
private-profile functions chose (UTF-16LE with BOM, or ANSI)."""


def load(path):
    """The file's text and whether it is UTF-16; an absent file is empty UTF-16."""
    try:
        raw = open(path, "rb").read()
    except OSError:
        return "", True
    if raw[:2] == b"\xff\xfe":
        return raw[2:].decode("utf-16-le"), True
    return raw.decode("latin-1"), False


def parse(text):
    """Sections of keys, values stripped."""
    sections, cur = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            cur = sections.setdefault(line[1:-1], {})
        elif cur is not None and "=" in line:
            k, v = line.split("=", 1)
            cur[k.strip()] = v.strip()
    return sections


def put(text, sec, key, val):
    """The text with that key replaced in place, or added at its section's end."""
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


def read(path):
    return parse(load(path)[0])


def write(path, sec, values):
    """Sets keys of one section, keeping the file's encoding."""
    text, utf16 = load(path)
    for k, v in values.items():
        text = put(text, sec, k, v)
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le") if utf16 else text.encode("latin-1"))
