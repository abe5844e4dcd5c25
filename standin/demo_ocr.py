"""Demo-mode text recognition: the uploaded picture is read with Tesseract and
every recognised text line comes back with its own box, in the form of the
OCR fixture lines ({"text", "box", "polygon", "dir"}), so that each service
builds its usual reply from them.

Tesseract's TSV output has one row per page, block, paragraph, line and word;
the words of one line are joined (without a blank between two CJK characters)
and the line's box is the union of its words' boxes (of a vertical column:
Tesseract's box of the column). Tesseract sometimes cuts
one printed line into several blocks; pieces that share the same height band
and follow each other closely are put back together.

Vertical text is read with Tesseract's vertical language data ("*_vert") as
one block of columns (page segmentation mode 5): each column is a line with
"dir" "v", the columns in reading order (the rightmost first), and pieces of
one column are put back together as those of a horizontal line are, with the
axes swapped.
"""

from svc_common import decode_image, run_tool

TESSERACT = "tesseract"

# Tesseract language data for each service's language names. Youdao is the
# service of vertical text in the stand-in's remote settings ("vertical_ocr"),
# so it reads Chinese and Japanese as vertical columns, as the real service
# answers such a picture; the other languages have no vertical data and are
# read as horizontal lines.
YOUDAO_LANGUAGES = {"zh-CHS": "chi_sim_vert", "zh-CHT": "chi_tra_vert", "en": "eng", "ja": "jpn_vert", "ko": "kor",
                    "pt": "por", "es": "spa", "fr": "fra", "ru": "rus"}
BAIDU_LANGUAGES = {"CHN_ENG": "chi_sim+eng", "ENG": "eng", "JAP": "jpn", "KOR": "kor", "FRE": "fra", "SPA": "spa",
                   "POR": "por", "RUS": "rus"}
VOLC_LANGUAGES = {"default": "chi_sim+eng", "auto": "eng+jpn+kor+rus"}
FALLBACK_LANGUAGE = "eng"  # languages without data here (German, Italian, ...) are read as English
VERTICAL_SUFFIX = "_vert"  # Tesseract's data of vertical text
VERTICAL_BLOCK = "5"  # page segmentation mode: one uniform block of vertical text

LINE_LEVEL, WORD_LEVEL = "4", "5"  # TSV rows of a text line and of a word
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
    Tesseract fails or does not finish within `timeout` seconds. Vertical
    language data reads the picture as vertical columns."""
    vertical = language.endswith(VERTICAL_SUFFIX)
    argv = [TESSERACT, "stdin", "stdout", "-l", language] + (["--psm", VERTICAL_BLOCK] if vertical else []) + ["tsv"]
    out = run_tool(argv, image, timeout)
    if out is None:
        return None
    return tsv_lines(out.decode("utf-8", errors="replace"), vertical)


def tsv_lines(tsv, vertical=False):
    """Groups the word rows of Tesseract's TSV output into text lines (columns
    when `vertical`), in Tesseract's order."""
    rows = list(_rows(tsv))
    printed = {row["line"]: row["box"] for row in rows if row["level"] == LINE_LEVEL}
    groups = {}
    for word in (row for row in rows if row["level"] == WORD_LEVEL and row["text"]):
        groups.setdefault(word["line"], []).append(word)
    lines = []
    for key, words in groups.items():
        if sum(w["conf"] for w in words) / len(words) < MIN_LINE_CONFIDENCE:
            continue
        # In vertical text the boxes of Tesseract's words stray across and
        # along the column; its box of the whole column does not.
        box = printed[key] if vertical and key in printed else _union([w["box"] for w in words])
        texts = [w["text"] for w in words]
        if lines and _continues(lines[-1]["box"], box, vertical):
            lines[-1] = {"box": _union([lines[-1]["box"], box]), "texts": lines[-1]["texts"] + texts}
        else:
            lines.append({"box": box, "texts": texts})
    return [_line(line["box"], line["texts"], vertical) for line in lines]


def _rows(tsv):
    """The rows of lines (level 4) and words (level 5), with their boxes."""
    for row in tsv.splitlines()[1:]:
        fields = row.split("\t")
        if len(fields) != 12 or fields[0] not in (LINE_LEVEL, WORD_LEVEL):
            continue
        try:
            left, top, width, height = (int(v) for v in fields[6:10])
            conf = float(fields[10])
        except ValueError:
            continue
        yield {"level": fields[0], "line": tuple(fields[1:5]), "box": (left, top, width, height), "conf": conf,
               "text": fields[11].strip()}


def _union(boxes):
    left = min(b[0] for b in boxes)
    top = min(b[1] for b in boxes)
    right = max(b[0] + b[2] for b in boxes)
    bottom = max(b[1] + b[3] for b in boxes)
    return left, top, right - left, bottom - top


def _transposed(box):
    x, y, width, height = box
    return y, x, height, width


def _continues(a, b, vertical):
    """Whether the words in box b go on the printed line in box a: their
    heights overlap by half the smaller one and the gap between them is at
    most twice the line height. A column is a line with the axes swapped."""
    if vertical:
        a, b = _transposed(a), _transposed(b)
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


def _line(box, texts, vertical):
    x, y, width, height = box
    return {"text": _join(texts), "box": (x, y, width, height),
            "polygon": [(x, y), (x + width, y), (x + width, y + height), (x, y + height)],
            "dir": "v" if vertical else "h"}
