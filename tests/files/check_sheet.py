#!/usr/bin/env python3
"""Reads a channel sheet as an HTML5 parser does and fails on anything a strict reader
would stop at: no doctype, a tag left open or closed out of turn, a bare '<' or '&', a
control character, a script or anything fetched from elsewhere. On success prints what
the page says, one item a line, fields split by tabs, for the test to check as values:

  TITLE  text            H1  text
  SOURCE name  value     SETTING name  value
  HEAD   cell ...        ROW class cell ...

Usage: check_sheet.py SHEET.html   (exit status 1 and the reason on stderr when invalid)
"""

import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
        "source", "track", "wbr"}
# Elements that run or fetch something: none belongs on a page printed off-line.
FORBIDDEN = {"script", "iframe", "object", "embed", "img", "link", "base", "frame",
             "video", "audio", "source", "picture", "svg", "math", "form", "input"}
FETCHING_ATTRIBUTES = {"src", "href", "srcset", "poster", "action", "formaction", "data",
                       "background", "ping", "manifest"}
# C0 and C1 controls but for the whitespace HTML allows, and the noncharacters.
BAD_CHARACTER = re.compile("[\x00-\x08\x0b\x0e-\x1f\x7f-\x9f\ufdd0-\ufdef\ufffe\uffff]")


class Invalid(Exception):
    pass


class SheetReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.doctype = False
        self.charset = False
        self.items = []
        self.text = None  # the text of the element being collected
        self.cells = None
        self.row_class = ""
        self.pair = None

    def fail(self, message):
        line, column = self.getpos()
        raise Invalid(f"line {line}, column {column + 1}: {message}")

    def handle_decl(self, decl):
        if decl.lower() != "doctype html" or self.open or self.doctype:
            self.fail(f"<!{decl}> is not the HTML5 doctype at the start")
        self.doctype = True

    def unknown_decl(self, data):
        self.fail(f"<![{data}]> has no place in HTML")

    def handle_pi(self, data):
        self.fail(f"<?{data}> has no place in HTML")

    def handle_comment(self, data):
        self.fail("a comment: the sheet has none")

    def handle_startendtag(self, tag, attrs):
        if tag not in VOID:
            self.fail(f"<{tag}/> is not a void element")
        self.handle_starttag(tag, attrs)

    def handle_starttag(self, tag, attrs):
        if not self.doctype:
            self.fail(f"<{tag}> before the doctype")
        if tag in FORBIDDEN:
            self.fail(f"<{tag}>")
        names = [name for name, _ in attrs]
        if len(names) != len(set(names)):
            self.fail(f"<{tag}> names an attribute twice")
        for name, value in attrs:
            if name in FETCHING_ATTRIBUTES or name.startswith("on") or name == "style":
                self.fail(f"<{tag} {name}=...>")
            if value is not None and BAD_CHARACTER.search(value):
                self.fail(f"<{tag} {name}> holds a control character")
        attributes = dict(attrs)
        if tag == "meta" and attributes.get("charset", "").lower() == "utf-8":
            self.charset = True
        if tag not in VOID:
            self.open.append(tag)
        if tag in ("title", "h1", "dt", "dd", "th", "td"):
            self.text = []
        if tag == "tr":
            self.cells = []
            self.row_class = attributes.get("class", "")
        if tag == "dl":
            self.pair = ("SOURCE" if attributes.get("class") == "source" else "SETTING", [])

    def handle_endtag(self, tag):
        if tag in VOID:
            self.fail(f"</{tag}>: a void element has no end tag")
        if not self.open or self.open[-1] != tag:
            expected = f"</{self.open[-1]}>" if self.open else "nothing"
            self.fail(f"</{tag}> where {expected} was due")
        self.open.pop()
        if tag in ("title", "h1", "dt", "dd", "th", "td"):
            text = "".join(self.text)
            self.text = None
            if tag in ("title", "h1"):
                self.items.append([tag.upper(), text])
            elif tag in ("dt", "dd") and self.pair is not None:
                self.pair[1].append(text)
                if tag == "dd":
                    self.items.append([self.pair[0]] + self.pair[1])
                    self.pair = (self.pair[0], [])
            elif self.cells is not None:
                self.cells.append(text)
        elif tag == "tr":
            head = "thead" in self.open
            self.items.append(["HEAD"] + self.cells if head else
                              ["ROW", self.row_class] + self.cells)
            self.cells = None
        elif tag == "dl":
            self.pair = None

    def handle_data(self, data):
        if BAD_CHARACTER.search(data):
            self.fail("a control character or noncharacter in the text")
        if self.text is not None:
            self.text.append(data)


def check(source):
    # What html.parser forgives: a '<' that opens no tag and an '&' that makes no reference.
    for match in re.finditer(r"<(?![A-Za-z/!])", source):
        raise Invalid(f"offset {match.start()}: a bare '<' in the text")
    for match in re.finditer(r"&(?!#[0-9]+;|#x[0-9a-fA-F]+;|[A-Za-z][A-Za-z0-9]*;)", source):
        raise Invalid(f"offset {match.start()}: a bare '&' in the text")
    style = "".join(re.findall(r"<style>(.*?)</style>", source, re.S))
    if re.search(r"url\(|@import|@font-face", style):
        raise Invalid("the style fetches something")
    reader = SheetReader()
    reader.feed(source)
    reader.close()
    if reader.open:
        raise Invalid("left open at the end: " + " ".join(f"<{t}>" for t in reader.open))
    if not reader.doctype:
        raise Invalid("no doctype")
    if not reader.charset:
        raise Invalid("no <meta charset=\"utf-8\">")
    return reader.items


def main():
    with open(sys.argv[1], encoding="utf-8", errors="strict", newline="") as f:
        source = f.read()
    try:
        items = check(source)
    except Invalid as e:
        print(f"check_sheet: {sys.argv[1]}: {e}", file=sys.stderr)
        return 1
    for item in items:
        print("\t".join(field.replace("\t", " ").replace("\n", " ") for field in item))
    return 0


if __name__ == "__main__":
    sys.exit(main())
