#!/usr/bin/python3
"""Makes the seeds of the scheme .inf and theme source fuzz targets.

Run from the repository root: python3 tests/fuzz/make_theme_seeds.py
seeds/scheme_inf: .inf files in each form the reader takes (a scheme value
with [Strings], one value a role, UTF-16 with its mark, CR line ends).
seeds/theme_source: folders as theme_source_fuzz.cpp cuts its input: each
file a byte choosing its name from the target's list, its bytes, then
"\\n==\\n". The cursors are the test fixtures (tests/data/valid).
"""
import os

ROOT = "tests/fuzz/seeds"
VALID = "tests/data/valid"
# The fuzz target's list of names, in its order.
NAMES = ["Arrow.cur", "Wait.ani", "Help.png", "default.ico", "hotspots", "scheme.inf",
         "other.inf", "IBeam.CUR", "left_ptr.png", "pointer.cur", "two.cur", "hotspots.txt",
         "AppStarting.ani", "text.ico", "SizeAll.png", "notes.txt"]
SEPARATOR = b"\n==\n"

SCHEME = (
    "[Version]\r\nsignature=\"$CHICAGO$\"\r\n[DefaultInstall]\r\nAddReg=Scheme.Reg\r\n"
    "[Scheme.Reg]\r\n"
    "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",0x00020000,"
    "\"%10%\\%CUR_DIR%\\%pointer%,%10%\\%CUR_DIR%\\%help%,,%10%\\%CUR_DIR%\\%busy%,,"
    "%10%\\%CUR_DIR%\\%text%,,,,,,,,,%10%\\%CUR_DIR%\\%link%\"\r\n"
    "[Strings]\r\nCUR_DIR = \"Cursors\\Seed\"\r\nSCHEME_NAME = \"Seed\"\r\n"
    "pointer = \"two.cur\"\r\nhelp = \"Help.png\"\r\nbusy = \"Wait.ani\"\r\n"
    "text = \"IBeam.CUR\"\r\nlink = \"pointer.cur\" ; a comment\r\n")
VALUES = (
    "[Reg]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\Cursors\\x\\Arrow.cur\"\n"
    "HKCU,\"Control Panel\\Cursors\",Wait,0x00020000,\"%10%\\Cursors\\x\\Wait.ani\"\n"
    "HKCU,\"Control Panel\\Cursors\",Hand,,\"%%10%%\\\"\"quoted\"\".cur\"\n")
EMPTY_SCHEME = "[R]\rHKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,\",,,\"\r"


def fixture(name):
    with open(os.path.join(VALID, name), "rb") as f:
        return f.read()


def write(folder, name, data):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "wb") as f:
        f.write(data)


def folder_input(files):
    out = b""
    for name, data in files:
        out += bytes([NAMES.index(name)]) + data + SEPARATOR
    return out


write("scheme_inf", "scheme.inf", SCHEME.encode())
write("scheme_inf", "values.inf", VALUES.encode())
write("scheme_inf", "utf16.inf", b"\xff\xfe" + SCHEME.encode("utf-16-le"))
write("scheme_inf", "empty_scheme.inf", EMPTY_SCHEME.encode())

cur = fixture("pattern_hotspot.cur") if os.path.exists(os.path.join(VALID, "pattern_hotspot.cur")) \
    else open("tests/fuzz/seeds/pattern_hotspot.cur", "rb").read()
ico = open("tests/fuzz/seeds/small_ico4.ico", "rb").read()
png = fixture("pattern.png")
ani = fixture("ani_multi_size.ani")
write("theme_source", "names.bin", folder_input([
    ("Arrow.cur", cur), ("Wait.ani", ani), ("Help.png", png), ("text.ico", ico),
    ("hotspots", b"# seed\nHelp 3 4\ntext.ico 31 0\n")]))
write("theme_source", "scheme.bin", folder_input([
    ("scheme.inf", SCHEME.encode()), ("two.cur", cur), ("Help.png", png), ("Wait.ani", ani),
    ("IBeam.CUR", cur), ("pointer.cur", cur), ("other.inf", VALUES.encode())]))
write("theme_source", "ranks.bin", folder_input([
    ("default.ico", ico), ("Arrow.cur", cur), ("left_ptr.png", png),
    ("hotspots.txt", b"left_ptr 1 1\r\nbad line\r\n"), ("notes.txt", b"hello")]))
