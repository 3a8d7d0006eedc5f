#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_row_readers in the byte format its Input reader takes apart:
flags, then per table a row count and per row a mask of defaulted columns and one tagged value
per column left; the tags are those of Value() in fuzz_row_readers.cpp."""
import os
import struct

TEXTS = ["2025-02-03", "2025-13-45", "x", "", "2024-02-29", "2023-02-29", "0000-01-01", "9999-12-31",
         "2025-02-03 23:59:59", "2025-02-03T10:00", "20250203", "2025-2-3", " 2025-02-03 ", "1899-12-30",
         "-0001-01-01", "2025-02-03xyz", "09:05:03.007", "23:59:59.999", "24:00:00.000", "12:00", "12:00:00",
         "23:59:59.9999", "25:61:61", "09:05:03.5", "09:05:03.", "09:05:03.5e308", "00:00:00.000", "-1:00:00",
         "true", "false", "TRUE", "NaN", "inf", " 42 ", "1e3", "0x10", "99999999999", "-2147483648",
         "4294901760", "ÄÖÜß", "Adler"]


def null(): return bytes([0])
def small(v): return bytes([1, v + 1])                      # -1..6
def i32(v): return bytes([2]) + struct.pack(">i", v)
def i64(v): return bytes([3]) + struct.pack(">q", v)
def special(i): return bytes([4, i])
def real(i): return bytes([5, 1, i])
def realbits(d): return bytes([5, 0]) + struct.pack(">d", d)
def text(s): return bytes([6, TEXTS.index(s)])
def utf8(s):
    b = s.encode()
    return bytes([7, len(b)]) + b
def blob(b): return bytes([8, len(b)]) + b


def table(rows):
    out = bytes([len(rows)])
    for mask, values in rows:
        out += bytes([mask]) + b"".join(values)
    return out


def seed(flags, teams, matches, results, year=None):
    out = bytes([flags]) + table(teams) + table(matches) + table(results)
    if year is not None:
        out += struct.pack(">h", year)
    return out


SEEDS = {
    # Two teams, two finished matches of 2025 with their results, as the program writes them.
    "own_layout_plain": seed(0,
        [(0, [small(1), text("Adler"), i64(4294901760)]), (0, [small(2), utf8("Bären"), i64(4278190335)])],
        [(0, [small(1), text("2025-02-03"), text("09:05:03.007"), small(1), small(2), small(1)]),
         (0, [small(2), text("2025-02-03"), text("23:59:59.999"), small(2), small(1), small(0)])],
        [(0, [small(1), small(1), small(1), small(3), small(0), small(1), small(1)]),
         (0, [small(2), small(1), small(2), small(0), small(2), small(1), small(0)]),
         (0, [small(3), small(2), small(2), small(5), small(5), small(5), small(5)]),
         (0, [small(4), small(2), small(1), small(0), small(0), small(0), small(0)])]),
    # Values of every kind where the program expects integers and date texts.
    "own_layout_odd_values": seed(0x40,
        [(0, [i64(7), blob(b"\x00\xff"), realbits(-0.0)]), (0, [special(12), null(), text("true")]),
         (2, [special(4), i64(-1)])],
        [(0, [small(3), text("2025-13-45"), text("25:61:61"), i64(7), special(13), text("true")]),
         (0, [null(), text("x"), text("09:05:03.5e308"), special(6), special(5), real(9)]),
         (0, [special(14), text("2024-02-29"), text("23:59:59.9999"), small(-1), small(-1), special(0)])],
        [(0, [null(), small(3), i64(7), special(4), special(4), small(1), small(0)]),
         (0, [null(), small(3), special(13), text(" 42 "), real(5), blob(b"7"), text("NaN")])],
        year=2024),
    # A Teams table of another layout: the program's CREATE leaves it alone.
    "foreign_teams": seed(1,
        [(0, [utf8("Adler"), real(14)]), (0, [null(), null()])],
        [(0, [small(1), text("2025-02-03"), text("12:00"), small(1), small(2), small(1)])],
        [(0, [small(1), small(1), small(1), small(2), small(0), small(0), small(0)])]),
    # Every table of another layout, with keys that repeat.
    "foreign_everything": seed(0x3F,
        [(0, [small(1), text("x"), text("Adler"), null()]), (0, [small(1), null(), null(), null()])],
        [(0, [text("2025-02-03"), small(1), small(1), small(1), small(1), text("09:05:03.007"), blob(b"")]),
         (0, [text("2025-02-03"), small(1), small(0), small(1), small(1), text("09:05:03."), null()])],
        [(0, [small(1), small(1)]), (0, [small(1), small(1)])]),
    # Duplicate match IDs, a match of one team against itself, a team row that is gone.
    "untyped_match_duplicates": seed(0x04,
        [(0, [small(4), utf8("Solo"), small(0)])],
        [(0, [small(5), text("2025-02-03"), text("12:00:00"), small(4), small(4), small(1)]),
         (0, [small(5), text("1899-12-30"), text("00:00:00.000"), small(6), small(4), small(1)]),
         (0, [i32(-7), text("9999-12-31"), text("24:00:00.000"), small(6), small(6), small(0)])],
        [(0, [small(1), small(5), small(4), small(1), small(1), small(1), small(1)]),
         (0, [small(2), small(5), small(4), small(2), small(2), small(2), small(2)]),
         (0, [small(3), small(5), small(6), i32(2147483647), i32(2147483647), small(0), small(0)])]),
    # A team ID stored as a real (3.999 reads as 3) still finds team 3.
    "real_team_id": seed(0,
        [(0, [small(3), text("Adler"), i64(4294901760)])],
        [(0, [small(1), text("2025-02-03"), text("12:00:00"), real(3), small(3), small(1)])],
        [(0, [small(1), small(1), small(3), small(1), small(2), small(3), small(0)])]),
    "empty": bytes([0]),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)
for name, data in SEEDS.items():
    assert len(data) < 1024, name
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
