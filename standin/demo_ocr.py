"""Demo-mode text recognition: the uploaded picture is read with Tesseract and
every recognised text line comes back with its own box, in the form of the
OCR fixture lines ({"text", "box", "polygon", "dir"}), so that each service
builds its usual reply from them.

Tesseract's TSV output has one row per page, block, paragraph, line and word;
the words of one line are joined (without a blank between two CJK characters)
and the line's box is the union of its words' boxes. Tesseract sometimes cuts
one printed line into several blocks; pieces that share the same height band
and follow each other closely are put back together.
"""

from svc_common import decode_image, run_tool

TESSERACT = "tesseract"

# Tesseract language data for each service's language names.
YOUDAO_LANGUAGES = {"zh-CHS": "chi_sim+eng", "zh-CHT": "chi_tra+eng", "en": "eng", "ja": "jpn", "ko": "kor",
                    "pt": "por", "es": "spa", "fr": "fra", "ru": "rus"}
BAIDU_LANGUAGES = {"CHN_ENG": "chi_sim+eng", "ENG": "eng", "JAP": "jpn", "KOR": "kor", "FRE": "fra", "SPA": "spa",
                   "POR": "por", "RUS": "rus"}
VOLC_LANGUAGES = {"default": "chi_sim+eng", "auto": "eng+jpn+kor+rus"}
FALLBACK_LANGUAGE = "eng"  # languages without data here (German, Italian, ...) are read as English

MIN_LINE_CONFIDENCE = 40  # mean word confidence below which a "line" is noise (icons, borders)


def answer_lines(fixture, demo, table, name, image_text, timeout):
    """The lines that an OCR answer reports: the fixture's when it has lines;
    else, in demo mode, those read from the picture (Base64 `image_text`) in
    the language that `table` gives for the request's language `name`, None
    when reading failed; else none."""
    if "lines" in fixture or not demo:
        return fixture.get("lines", [])
    return recognize(decode_image(image_text)[0], table.get(name, FALLBACK_LANGUAGE), timeout)


def recognize(image, language, timeout):
    """The text lines of a picture (JPEG, PNG or BMP bytes), or None when
    Tesseract fails or does not finish within `timeout` seconds."""
    out = run_tool([TESSERACT, "stdin", "stdout", "-l", language, "tsv"], image, timeout)
    if out is None:
        return None
    return tsv_lines(out.decode("utf-8", errors="replace"))


def tsv_lines(tsv):
    """Groups the word rows of Tesseract's TSV output into text lines."""
    groups = {}
    for word in _words(tsv):
        groups.setdefault(word["line"], []).append(word)
    lines = []
    for words in groups.values():
        if sum(w["conf"] for w in words) / len(words) < MIN_LINE_CONFIDENCE:
            continue
        if lines and _continues(lines[-1], words):
            lines[-1].extend(words)
        else:
            lines.append(list(words))
    return [_line(words) for words in lines]


def _words(tsv):
    """The recognised words: rows of level 5 with some text."""
    for row in tsv.splitlines()[1:]:
        fields = row.split("\t")
        if len(fields) != 12 or fields[0] != "5" or not fields[11].strip():
            continue
        try:
            left, top, width, height = (int(v) for v in fields[6:10])
            conf = float(fields[10])
        except ValueError:
            continue
        yield {"line": tuple(fields[1:5]), "box": (left, top, width, height), "conf": conf,
               "text": fields[11].strip()}


def _union(boxes):
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    right = max(b[0] + b[2] for b in boxes)
    bottom = max(b[1] + b[3] for b in boxes)
    return left, top, right - left, bottom - top


def _continues(previous, words):
    """Whether a group of words goes on the printed line of the previous one:
    their heights overlap by half the smaller one and the gap between them is
    at most twice the line height."""
    a = _union([w["box"] for w in previous])
    b = _union([w["box"] for w in words])
    overlap = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    gap = b[0] - (a[0] + a[2])
    return overlap * 2 >= min(a[3], b[3]) and -a[3] <= gap <= 2 * max(a[3], b[3])


def _is_cjk(char):
    code = ord(char)
    return (0x3000 <= code <= 0x30FF or 0x3400 <= code <= 0x9FFF or 0xF900 <= code <= 0xFAFF
            or 0xFF00 <= code <= 0xFFEF)


def _join(texts):
    out = texts[0]
    for text in texts[1:]:
        out += text if _is_cjk(out[-1]) and _is_cjk(text[0]) else " " + text
    return out


def _line(words):
    x, y, width, height = _union([w["box"] for w in words])
    return {"text": _join([w["text"] for w in words]), "box": (x, y, width, height),
            "polygon": [(x, y), (x + width, y), (x + width, y + height), (x, y + height)], "dir": "h"}
