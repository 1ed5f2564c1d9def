#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz harnesses into corpus/<target>/.

The seeds are committed; run this again only to change them. Every seed is small and made
here: integer texts, settings-file snippets and tiny waves, valid and broken. The picture
harness's seeds are the tests' own bitmaps, which picture_seeds writes at each run.
"""

import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def write(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    (folder / name).write_bytes(data)


# --- integer texts --------------------------------------------------------------------

INTEGER_TEXTS = {
    "zero": "0",
    "leading_zero": "0500",
    "leading_space": " 50",
    "trailing_space": "50 ",
    "negative": "-5",
    "plus": "+7",
    "hex": "$1F4",
    "hex_lower": "$ff",
    "hex_max": "$7FFFFFFF",
    "hex_over": "$80000000",
    "max": "2147483647",
    "over": "2147483648",
    "min": "-2147483648",
    "under": "-2147483649",
    "empty": "",
    "space": " ",
    "sign_only": "-",
    "dollar_only": "$",
    "letter_after": "12a",
    "c_hex": "0x1F4",
    "long_zeros": "0" * 40 + "1",
    "minus_zero": "-0",
    "two_signs": "+-1",
    "tab": "\t5",
    "fullwidth": "５０",
    "signed_hex": "-$10",
    "inner_space": "1 2",
}


def integer_corpus():
    for name, text in INTEGER_TEXTS.items():
        write("strtoint", name, text)


# --- settings file ---------------------------------------------------------------------
# The harness reads an even first byte as "the rest is the whole file" and an odd one as
# "the rest is a value to write and read back".

RECORD = ("[BJ]\nLose\\Lose=1\nMoney\\Money=500\nTime\\Time=2024/01/02 3:04:05\n"
          "Win\\Win=3\n")

SETTINGS_FILES = {
    "record": RECORD,
    "hex": "[BJ]\nMoney\\Money=0x1F4\nWin\\Win=0X10\nLose\\Lose=0x\n",
    "dollar_hex": "[BJ]\nMoney\\Money=$1F4\n",
    "quoted": '[BJ]\nMoney\\Money=" 500"\nTime\\Time="a,b"\n',
    "list": "[BJ]\nMoney\\Money=1, 2\n",
    "variant": "[BJ]\nMoney\\Money=@Variant(\\0\\0\\0\\x2\\0\\0\\x1\\xf4)\n",
    "bytearray": "[BJ]\nMoney\\Money=@ByteArray(500)\n",
    "escaped_at": "[BJ]\nMoney\\Money=@@500\n",
    "escapes": "[BJ]\nMoney\\Money=\\x0035\\x0030\\x0030\nWin\\Win=1\\t\n",
    "zero_inside": "[BJ]\nMoney\\Money=12\\0 34\n",
    "percent_section": "[BJ%5CMoney]\nMoney=500\n[BJ%2FWin]\nWin=2\n",
    "other_groups": "[General]\nMoney=1\n[BJ]\nMoney=2\nMoney\\Money=-3\n",
    "comments": "; saved\n[BJ]\n# no\nMoney\\Money = 42 ; not a comment\n",
    "truncated": "[BJ\nMoney\\Money",
    "empty": "",
    "utf8_bom": "\ufeff" + RECORD,
    "crlf": RECORD.replace("\n", "\r\n"),
    "overflow": "[BJ]\nMoney\\Money=2147483648\nWin\\Win=-2147483648\n",
    "continuation": "[BJ]\nMoney\\Money=5\\\n00\n",
    "stray_slashes": "[/BJ]\nMoney\\Money=800\n[BJ/]\nWin\\\\Win=3\n",
}

STORED_VALUES = {
    "number": "500",
    "hex": "0x1F4",
    "spaces": " 50 ",
    "variant_text": "@Variant(x)",
    "comma": "a,b",
    "quote": '"q"',
    "time": "2024/01/02 3:04:05",
    "edge_cases": "\\n;#=[]%",
    "japanese": "日本語",
    "zero_inside": "12\0 34",
    "empty": "",
}


def settings_corpus():
    for name, text in SETTINGS_FILES.items():
        write("readinteger", "file_" + name, b"0" + text.encode("utf-8"))
    write("readinteger", "file_latin1", b"0[BJ]\nTime\\Time=\xe9t\xe9\n")
    for name, text in STORED_VALUES.items():
        write("readinteger", "value_" + name, b"1" + text.encode("utf-8"))


# --- waves ----------------------------------------------------------------------------

def chunk(ident, body, pad=True):
    out = ident + struct.pack("<I", len(body)) + body
    if pad and len(body) % 2:
        out += b"\0"
    return out


def fmt_body(tag=1, channels=1, rate=8000, bits=16, block=None):
    block = channels * bits // 8 if block is None else block
    return struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)


def extensible_body(channels=2, rate=22050, bits=24, subtag=1):
    block = channels * bits // 8
    guid_tail = bytes([0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
    return (struct.pack("<HHIIHH", 0xFFFE, channels, rate, rate * block, block, bits)
            + struct.pack("<HHI", 22, bits, 3) + struct.pack("<I", subtag) + guid_tail)


def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body


def wave_corpus():
    pcm16 = bytes(range(16))
    write("wavefile", "pcm16_mono", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", pcm16)))
    write("wavefile", "pcm8_stereo",
          riff(chunk(b"fmt ", fmt_body(channels=2, bits=8)), chunk(b"data", b"\x80" * 9)))
    write("wavefile", "float32",
          riff(chunk(b"fmt ", fmt_body(tag=3, bits=32, rate=44100)),
               chunk(b"data", struct.pack("<4f", 0.0, 0.5, -0.5, 1.0))))
    write("wavefile", "extensible_24",
          riff(chunk(b"fmt ", extensible_body()), chunk(b"data", bytes(12))))
    write("wavefile", "list_before_fmt",
          riff(chunk(b"LIST", b"INFOISFT\x03\0\0\0bj\0"), chunk(b"fmt ", fmt_body()),
               chunk(b"data", pcm16)))
    write("wavefile", "data_before_fmt", riff(chunk(b"data", pcm16), chunk(b"fmt ", fmt_body())))
    write("wavefile", "odd_chunk_unpadded_end",
          riff(chunk(b"fmt ", fmt_body(bits=8)), chunk(b"data", b"\x80" * 7, pad=False)))
    write("wavefile", "two_fmt",
          riff(chunk(b"fmt ", fmt_body()), chunk(b"fmt ", fmt_body()), chunk(b"data", pcm16)))
    write("wavefile", "empty_data", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", b"")))
    write("wavefile", "half_frame", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", b"\1")))
    write("wavefile", "bad_block_align",
          riff(chunk(b"fmt ", fmt_body(block=3)), chunk(b"data", pcm16)))
    write("wavefile", "adpcm", riff(chunk(b"fmt ", fmt_body(tag=2, bits=4)), chunk(b"data", pcm16)))
    write("wavefile", "chunk_past_end",
          riff(chunk(b"fmt ", fmt_body())) + b"data" + struct.pack("<I", 0xFFFFFFF0) + pcm16)
    write("wavefile", "riff_size_too_big",
          riff(chunk(b"fmt ", fmt_body()), chunk(b"data", pcm16), size=0xFFFFFFFF))
    whole = riff(chunk(b"fmt ", fmt_body()), chunk(b"data", pcm16))
    write("wavefile", "truncated", whole[:30])
    write("wavefile", "header_only", b"RIFF\4\0\0\0WAVE")
    write("wavefile", "empty", b"")


def main():
    integer_corpus()
    settings_corpus()
    wave_corpus()


if __name__ == "__main__":
    main()
