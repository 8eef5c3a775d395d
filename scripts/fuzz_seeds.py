#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets: OUT/<target>/<name>, one file per input.

The game's own content files go in as each target reads them, so that a fuzz run starts from what
the game ships and a crash on it shows at once; the rest are small valid inputs of each reader.
A target missing here starts from an empty input.

usage: fuzz_seeds.py ROOT OUT
"""
import pathlib
import re
import shutil
import struct
import sys
import zlib

# The level content targets' input: the three files one after the other, split at the byte 0x01.
SPLIT = b"\x01"


def content(root, name):
    return (root / "assets" / name).read_bytes()


def level_files(root, levels):
    return content(root, "dungeon/themes.txt") + SPLIT + content(root, "dungeon/tiles.txt") + SPLIT + levels


def floor_inputs(root):
    """Every level of the game's levels.txt in turn under the name the floor target builds."""
    levels = content(root, "dungeon/levels.txt")
    names = re.findall(rb"^level (\S+)", levels, re.M)
    if not names:
        sys.exit("fuzz_seeds.py: no level in assets/dungeon/levels.txt")
    for name in names:
        renamed = re.sub(rb"^level " + re.escape(name) + rb"$", b"level FUZZ", levels, flags=re.M)
        yield name.decode(), level_files(root, renamed)


def png(width, height):
    """A small RGBA PNG, one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x10\x20\x30\xff" * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def seeds(root):
    """{target: {input name: bytes}}."""
    tests = root / "src"
    saves = tests / "session/tests/data/saves"
    record = (tests / "records/tests/data/PlayerData_24-new.json").read_bytes()
    prefs = (tests / "session/tests/data/prefs/earlier-release.dat").read_bytes()
    key = b"31" + b"00" + b"0" + b"00000" + b"03abc" + b"000" + b"99" + b"0000000" + b"0000000000"
    return {
        "floor_build": dict(floor_inputs(root)),
        "level_content": {"game": level_files(root, content(root, "dungeon/levels.txt"))},
        "animator_content": {
            "characters": content(root, "animation/characters.txt"),
            "interactables": content(root, "animation/interactables.txt"),
        },
        "clip_table": {"clips": content(root, "audio/clips.txt")},
        # The first byte picks the loader: even the one-language file, odd the table of languages.
        "phrase_table": {
            "english": b"\x00" + content(root, "localization/English.txt"),
            "mixed-lines": b"\x00" + (tests / "foundation/tests/data/phrases-mixed-lines.txt").read_bytes(),
            "languages": b"\x01" + (tests / "foundation/tests/data/phrases-multi-language.txt").read_bytes(),
        },
        "build_settings": {"game": content(root, "settings/build.settings")},
        "mail_settings": {"complete": b"mail_smtp_server = smtp.example.test\nmail_smtp_port = 587\n"
                                      b"mail_account = a@example.test\nmail_password = x\nmail_recipient = b@example.test\n"},
        # The body between the store's magic and its digest (the target adds both).
        "prefs_store": {"earlier-release": prefs[4:-32]},
        # The first byte picks the path: 0 a save file with companion and backup, 1 the JSON
        # reader, 2 a stored text, 3 a cloud copy.
        "save_loading": {
            **{f"{mode}-{path.stem}": bytes([mode]) + path.read_bytes()
               for path in sorted(saves.iterdir()) if path.suffix in (".save", ".json")
               for mode in range(4)},
            **{f"{mode}-record": bytes([mode]) + record for mode in (1, 2, 3)},
        },
        "shared_data": {
            "gems": b'{"gemOperations":[{"value":7},{"dateUTCKey":"2010__3025_03_04_05","value":9}]}',
            "empty": b"{}",
        },
        "gem_ledger_merge": {
            "ledger": b'{"gemOperations":[{"dateUTCKey":"05_12_2025_08_00_00","value":20},'
                      b'{"dateUTCKey":"not a date","value":3},{"dateUTCKey":"01_01_2999_00_00_00","value":5}]}',
        },
        "shared_payload": {
            "gems": b'{"gemOperations":[{"dateUTCKey":"02_02_2020_00_00_00","value":40}]}',
            "empty": b"{}",
        },
        "game_prefs": {f"{form}-{name}": bytes([form]) + text for form in range(4)
                       for name, text in (("number", b"42"), ("flag", b"True"), ("date", b"638712345678901234"),
                                          ("list", b"a|b|c"), ("ledger", b'[{"value":7}]'))},
        "save_file_name": {"hero": b"Hero_2_12_1_5_24_2_0.save", "backup": b"Hero/Hero_2_12_1_5_24_2_0.save__1"},
        "digit_text": {"digits": b"001002003004005006007008009010011012013014015016", "text": "Hero \u00e9".encode()},
        "item_seed": {"gold-key": key},
        "quest_seed": {"in-progress": b"05012008009", "done": b"00010011111"},
        "layout_seed": {"empty": b"2;3;", "one-tile": b"1;1;" + b"0" * 13},
        "cross_promo_catalogue": {
            "bare": b'[{"id":"com.other.a","title":"A","store_url_android":"https://s/a","weight":3,"is_active":true,'
                    b'"short_descriptions":[{"lang":"pt-BR","text":"Ol\xc3\xa1"}],"thumbnail_url":"https://s/a.png"}]',
            "wrapped": b'{"items":[{"id":"b","ios_id":"c","title":"B","weight":-1,"is_active":false}]}',
        },
        "image_decode": {"png": png(3, 2), "jpeg-start": b"\xff\xd8\xff\xe0\x00\x10JFIF\x00"},
        "remote_text_escapes": {"message": b"New season!\\nSee \\\"News\\\" \\u00e9 \\x41", "bad": b"odd \\q"},
        # Arguments separated by NUL bytes.
        "options": {"headless": b"--headless\x00--frames\x0060", "data": b"--data-dir\x00saves\x00--frames\x001"},
    }


def main():
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    for target, inputs in seeds(root).items():
        folder = out / target
        folder.mkdir(parents=True)
        for name, data in inputs.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
