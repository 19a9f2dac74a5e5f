#!/usr/bin/env python3
"""Prints one value from the standalone app's settings file (~/.config/LIRA.settings).

    settings_value.py FILE param ID   the real value of a parameter in the saved plug-in state
    settings_value.py FILE preset     the preset name in the saved plug-in state

Exits 1, printing why, when the file is missing or not a whole settings document."""
import sys
import xml.etree.ElementTree as ElementTree

# The framework's own base64 variant (MemoryBlock::toBase64Encoding): "<size>.<chars>", six bits a
# character from this table, packed from the lowest bit of the first byte up.
TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode_framework_base64(text):
    size_text, _, chars = text.partition(".")
    size = int(size_text)
    bits = 0
    for i, c in enumerate(chars):
        bits |= TABLE.index(c) << (6 * i)
    return bits.to_bytes((6 * len(chars) + 7) // 8, "little")[:size]


def state_xml(block):
    # The framework's binary XML: "VC2!", a 32-bit length, the text, a zero byte.
    if block[:4] != b"VC2!":
        sys.exit("the plug-in state is not a state block")
    length = int.from_bytes(block[4:8], "little")
    return ElementTree.fromstring(block[8:8 + length].decode("utf-8"))


def main():
    path, what = sys.argv[1], sys.argv[2]
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        sys.exit(f"unreadable settings file: {error}")
    values = {v.get("name"): v for v in root.iter("VALUE")}
    if "filterState" not in values:
        sys.exit("no plug-in state in the settings file")
    state = state_xml(decode_framework_base64(values["filterState"].get("val")))
    if what == "preset":
        print(state.find("UI").get("preset"))
    else:
        param = next(p for p in state.iter("PARAM") if p.get("id") == sys.argv[3])
        print(float(param.get("value")))


if __name__ == "__main__":
    main()
