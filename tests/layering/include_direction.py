#!/usr/bin/env python3
"""Checks that LIRA's folders include each other in one direction only: model <- engine <- cli, and
model <- look <- panel <- editor <- formats with the panel, the editor and formats also over the
engine. Usage: include_direction.py SOURCE_ROOT. Prints every wrong include and exits 1 when there is one."""
import pathlib
import re
import sys

# For each folder, the folders its files may not include.
FORBIDDEN = {
    "model": ("engine", "look", "panel", "editor", "formats", "cli"),
    "engine": ("look", "panel", "editor", "formats", "cli"),
    "cli": ("look", "panel", "editor", "formats"),
    "look": ("engine", "panel", "editor", "formats", "cli"),
    "panel": ("editor", "formats", "cli"),
    "editor": ("formats", "cli"),
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"]', re.MULTILINE)
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)
LINE_COMMENT = re.compile(r"//[^\n]*")


def included_paths(text):
    """The paths of the file's include directives, leaving out anything inside a comment."""
    def blank_keeping_lines(match):
        return "\n" * match.group(0).count("\n")

    code = LINE_COMMENT.sub("", BLOCK_COMMENT.sub(blank_keeping_lines, text))
    for match in INCLUDE.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        yield line, match.group(1)


def wrong_includes(root):
    root = pathlib.Path(root)
    for folder, forbidden in FORBIDDEN.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            for line, path in included_paths(source.read_text(encoding="utf-8", errors="replace")):
                if path.split("/")[0] in forbidden:
                    yield f"{source.relative_to(root)}:{line}: includes {path}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    found = list(wrong_includes(sys.argv[1]))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) against the folders' one direction")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
