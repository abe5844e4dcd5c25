"""Demo-mode translation: Apertium for the pairs it has here (English-Spanish,
French-Spanish, Spanish-Portuguese, both ways) and OpenCC between simplified
and traditional Chinese. Every other pair has no local translator: the caller
keeps its visible mark.

The text's line feeds stay where they are: the lines go through the tool
together, and one at a time if the tool's answer does not keep their number.
"""

import time

from svc_common import run_tool

# Youdao language codes -> the command that translates between them.
COMMANDS = {
    ("en", "es"): ["apertium", "-u", "eng-spa"],
    ("es", "en"): ["apertium", "-u", "spa-eng"],
    ("fr", "es"): ["apertium", "-u", "fr-es"],
    ("es", "fr"): ["apertium", "-u", "es-fr"],
    ("es", "pt"): ["apertium", "-u", "es-pt"],
    ("pt", "es"): ["apertium", "-u", "pt-es"],
    ("zh-CHS", "zh-CHT"): ["opencc", "-c", "s2t"],
    ("zh-CHT", "zh-CHS"): ["opencc", "-c", "t2s"],
}


def command(source, target):
    """The command line that translates source to target, or None."""
    return COMMANDS.get((source, target))


def translate(text, argv, timeout):
    """`text` translated by the command `argv`, line for line, or None when the
    tool fails or has not finished within `timeout` seconds in all."""
    deadline = time.monotonic() + timeout
    lines = text.split("\n")
    answer = _run(argv, lines, deadline)
    if answer is not None and len(answer) != len(lines):
        answer = []
        for line in lines:
            one = _run(argv, [line], deadline)
            if one is None:
                return None
            answer.append(" ".join(one))
    return None if answer is None else "\n".join(answer)


def _run(argv, lines, deadline):
    """The tool's answer for the lines, split at its line feeds (the one
    after the last line taken off), or None."""
    if not any(line.strip() for line in lines):
        return list(lines)
    left = deadline - time.monotonic()
    if left <= 0:
        return None
    out = run_tool(argv, "\n".join(lines).encode("utf-8") + b"\n", left)
    if out is None:
        return None
    text = out.decode("utf-8", errors="replace")
    if text.endswith("\n"):
        text = text[:-1]
    return [line.rstrip() for line in text.split("\n")]
