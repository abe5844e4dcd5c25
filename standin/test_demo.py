"""Unit tests of the demo mode: Tesseract's TSV rows grouped into text lines,
the choice of the local translator for a pair, a failing or slow tool
answered in the service's own error form, and a picture of vertical Chinese
columns read by the vertical service."""

import base64
import json
import os
import subprocess
import sys
import unittest
import urllib.parse
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
for _name in [n for n in os.environ if n.startswith(("SUNMERE_YOUDAO_", "SUNMERE_STANDIN_DEMO"))]:
    del os.environ[_name]  # the build's default credentials; demo mode only where a test asks for it

import demo_ocr  # noqa: E402
import demo_translate  # noqa: E402
import standin  # noqa: E402
import youdao  # noqa: E402

NOW = 1797069600
SALT = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"
HEADER = "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext"


def word(block, line, left, top, width, height, text, conf=95.0):
    return "\t".join(str(v) for v in (5, 1, block, 1, line, 1, left, top, width, height, conf, text))


def printed(block, line, left, top, width, height):
    """Tesseract's row of a whole text line."""
    return "\t".join(str(v) for v in (4, 1, block, 1, line, 0, left, top, width, height, -1, ""))


def tsv(*rows):
    return "\n".join((HEADER,) + rows) + "\n"


class TsvLinesTest(unittest.TestCase):
    def texts_and_boxes(self, text):
        return [(line["text"], line["box"]) for line in demo_ocr.tsv_lines(text)]

    def test_grouping(self):
        cases = [
            ("two lines, words joined by blanks, boxes the union of the words",
             tsv("1\t1\t0\t0\t0\t0\t0\t0\t700\t120\t-1\t", word(1, 1, 21, 25, 66, 26, "Open"),
                 word(1, 1, 98, 25, 40, 20, "the"), word(1, 2, 22, 75, 61, 20, "Save"),
                 word(1, 2, 93, 80, 57, 21, "work")),
             [("Open the", (21, 25, 117, 26)), ("Save work", (22, 75, 128, 26))]),
            ("one printed line cut into blocks is put back together; CJK characters without blanks",
             tsv(word(1, 1, 22, 67, 25, 25, "经"), word(1, 1, 61, 67, 24, 26, "常"), word(2, 1, 90, 63, 29, 37, "保存"),
                 word(3, 1, 130, 69, 2, 23, " "), word(4, 1, 140, 67, 30, 26, "文件")),
             [("经常保存文件", (22, 63, 148, 37))]),
            ("a block far to the right or below stays a line of its own",
             tsv(word(1, 1, 10, 10, 50, 20, "left"), word(2, 1, 300, 10, 50, 20, "right"),
                 word(3, 1, 300, 40, 50, 20, "below")),
             [("left", (10, 10, 50, 20)), ("right", (300, 10, 50, 20)), ("below", (300, 40, 50, 20))]),
            ("mixed scripts keep the blank between a Latin word and a CJK one",
             tsv(word(1, 1, 0, 0, 30, 20, "打开"), word(1, 1, 35, 0, 30, 20, "README"), word(1, 1, 70, 0, 20, 20, "了")),
             [("打开 README 了", (0, 0, 90, 20))]),
            ("low-confidence noise and malformed rows are dropped",
             tsv(word(1, 1, 0, 0, 5, 30, "|", conf=12.0), "5\t1\t2\t1\t1\t1\tx\t0\t5\t5\t90\tbad", "garbage",
                 word(3, 1, 40, 40, 60, 20, "kept")),
             [("kept", (40, 40, 60, 20))]),
            ("no words, no lines", tsv(), []),
        ]
        for name, text, expected in cases:
            self.assertEqual(self.texts_and_boxes(text), expected, name)

    def test_vertical_columns(self):
        cases = [
            ("columns in Tesseract's order, right first; boxes Tesseract's of the columns, not of the characters",
             tsv(printed(1, 1, 192, 24, 29, 222), word(1, 1, 192, 24, 29, 219, "今天"),
                 word(1, 1, 182, 109, 43, 37, "天"), printed(1, 2, 122, 24, 29, 116),
                 word(1, 2, 122, 24, 29, 29, "我"), word(1, 2, 114, 74, 41, 66, "们")),
             [("今天天", (192, 24, 29, 222)), ("我们", (122, 24, 29, 116))]),
            ("one column cut into blocks is put back together; a column beside it is not",
             tsv(printed(1, 1, 100, 0, 30, 30), word(1, 1, 100, 0, 30, 30, "经"), printed(2, 1, 101, 40, 30, 30),
                 word(2, 1, 101, 40, 30, 30, "常"), printed(3, 1, 50, 0, 30, 30), word(3, 1, 50, 0, 30, 30, "文")),
             [("经常", (100, 0, 31, 70)), ("文", (50, 0, 30, 30))]),
            ("without a row of the column, the union of its characters",
             tsv(word(1, 1, 10, 0, 30, 30, "经"), word(1, 1, 12, 35, 30, 30, "常")), [("经常", (10, 0, 32, 65))]),
        ]
        for name, text, expected in cases:
            lines = demo_ocr.tsv_lines(text, vertical=True)
            self.assertEqual([(line["text"], line["box"]) for line in lines], expected, name)
            self.assertEqual({line["dir"] for line in lines}, {"v"}, name)

    def test_line_has_the_fixture_line_form(self):
        line = demo_ocr.tsv_lines(tsv(word(1, 1, 10, 20, 100, 30, "Hi")))[0]
        self.assertEqual(line, {"text": "Hi", "box": (10, 20, 100, 30), "dir": "h",
                                "polygon": [(10, 20), (110, 20), (110, 50), (10, 50)]})


class PairTest(unittest.TestCase):
    def test_pairs(self):
        cases = [("en", "es", "apertium"), ("es", "en", "apertium"), ("fr", "es", "apertium"), ("es", "fr", "apertium"),
                 ("es", "pt", "apertium"), ("pt", "es", "apertium"), ("zh-CHS", "zh-CHT", "opencc"),
                 ("zh-CHT", "zh-CHS", "opencc"), ("en", "ja", None), ("zh-CHS", "en", None), ("en", "en", None),
                 ("auto", "es", None), ("fr", "pt", None)]
        for source, target, tool in cases:
            argv = demo_translate.command(source, target)
            self.assertEqual(argv[0] if argv else None, tool, (source, target))

    def test_languages_of_each_service(self):
        # Youdao serves vertical text: Chinese and Japanese are read as columns.
        self.assertEqual(demo_ocr.YOUDAO_LANGUAGES["zh-CHS"], "chi_sim_vert")
        self.assertEqual(demo_ocr.YOUDAO_LANGUAGES["zh-CHT"], "chi_tra_vert")
        self.assertEqual(demo_ocr.YOUDAO_LANGUAGES["ja"], "jpn_vert")
        self.assertEqual(demo_ocr.YOUDAO_LANGUAGES["en"], "eng")
        self.assertEqual(demo_ocr.BAIDU_LANGUAGES["CHN_ENG"], "chi_sim+eng")
        self.assertEqual(demo_ocr.BAIDU_LANGUAGES["JAP"], "jpn")
        self.assertEqual(demo_ocr.VOLC_LANGUAGES["default"], "chi_sim+eng")


def signed(fields, key, secret, text_field):
    fields = dict(fields, appKey=key, salt=SALT, signType="v3", curtime=str(NOW))
    fields["sign"] = youdao.make_sign(key, fields[text_field], SALT, fields["curtime"], secret)
    return standin.Request("http", "POST", "/x", [], urllib.parse.urlencode(fields).encode("ascii"))


class DemoServiceTest(unittest.TestCase):
    def setUp(self):
        self.service = youdao.YoudaoStandIn(lambda: NOW, demo=True)

    def translate(self, q, source, target):
        request = signed({"q": q, "from": source, "to": target}, self.service.trans_key, self.service.trans_secret,
                         "q")
        return json.loads(self.service.handle_translate(request).body)

    def ocr(self, img="iVBORw0KGgoAAAAN", lang="en"):
        fields = {"img": img, "langType": lang, "detectType": "10012", "imageType": "1", "docType": "json"}
        request = signed(fields, self.service.ocr_key, self.service.ocr_secret, "img")
        return json.loads(self.service.handle_ocr(request).body)

    def test_opencc_keeps_the_lines(self):
        reply = self.translate("简体中文\n\n测试\n", "zh-CHS", "zh-CHT")
        self.assertEqual(reply["translation"], ["簡體中文\n\n測試\n"])

    def test_pair_without_translator_keeps_the_mark(self):
        self.assertEqual(self.translate("Hello\nworld\n", "en", "ja")["translation"], ["[ja]Hello\n[ja]world\n"])

    def test_fixture_still_wins(self):
        self.service.set_translate_fixture({"reply": {"errorCode": "0", "translation": ["fixed"]}})
        self.assertEqual(self.translate("Hello\n", "en", "es")["translation"], ["fixed"])
        self.service.set_ocr_fixture({"lines": [{"text": "fixture", "box": [1, 2, 3, 4]}]})
        self.assertEqual(self.ocr()["Result"]["regions"][0]["lines"][0]["text"], "fixture")

    def test_failing_or_slow_tools_answer_the_service_error(self):
        tools = [["false"], ["/nonexistent/tool"], ["sleep", "30"]]
        for tool in tools:
            with mock.patch.dict(demo_translate.COMMANDS, {("en", "es"): tool}), \
                 mock.patch.object(youdao, "DEMO_TRANSLATE_TIMEOUT", 0.3):
                self.assertEqual(self.translate("Hello\n", "en", "es"), {"errorCode": "303"}, tool)
        with mock.patch.object(demo_ocr, "TESSERACT", "/nonexistent/tesseract"):
            self.assertEqual(self.ocr(), {"errorCode": "303"})

    def test_unreadable_picture_answers_the_service_error(self):
        self.assertEqual(self.ocr(), {"errorCode": "303"})  # a PNG signature and nothing else

    def test_vertical_chinese_columns_are_read_right_first(self):
        columns = ["今天天气很好", "我们去公园散步", "看见一只黄狗"]
        regions = self.ocr(vertical_picture(columns), "zh-CHS")["Result"]["regions"]
        self.assertEqual([(r["dir"], r["lang"]) for r in regions], [("v", "zh-CHS")])
        lines = regions[0]["lines"]
        self.assertEqual([line["text"] for line in lines], columns)
        lefts = [int(line["boundingBox"].split(",")[0]) for line in lines]
        self.assertEqual(lefts, sorted(lefts, reverse=True))


FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def vertical_picture(columns, size=32, pitch=70):
    """A PNG of black columns of characters on white, the first column on the
    right, drawn by ImageMagick with the WenQuanYi font."""
    width = pitch * len(columns) + 60
    height = size * max(len(c) for c in columns) * 5 // 4 + 80
    argv = ["convert", "-size", "%dx%d" % (width, height), "xc:white", "-font", FONT, "-pointsize", str(size),
            "-fill", "black"]
    for i, column in enumerate(columns):
        argv += ["-annotate", "+%d+%d" % (width - 30 - size - i * pitch, 40 + size), "\n".join(column)]
    argv.append("png:-")
    done = subprocess.run(argv, stdout=subprocess.PIPE, check=True)
    return base64.b64encode(done.stdout).decode("ascii")


if __name__ == "__main__":
    unittest.main()
