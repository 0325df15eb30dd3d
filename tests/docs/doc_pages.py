"""The pages of the doc test: their prose, their fenced blocks and the markers before them."""

import dataclasses
import glob
import os
import re


FAULT_PAGE = "docs/faults.md"


@dataclasses.dataclass
class Block:
    page: str  # relative to the source directory
    line: int  # of the opening fence
    language: str
    text: str
    marker: str  # "test: ...", "not tested: ...", or "" when there is none


@dataclasses.dataclass
class Page:
    path: str
    text: str
    blocks: list
    prose: list  # (line number, line) outside the blocks


def read_page(source, path):
    text = open(os.path.join(source, path), encoding="utf-8").read()
    blocks, prose = [], []
    lines = text.split("\n")
    index = 0
    while index < len(lines):
        fence = re.match(r"^(`{3,})\s*(\S*)\s*$", lines[index])
        if not fence:
            prose.append((index + 1, lines[index]))
            index += 1
            continue
        start = index
        before = start - 1
        while before >= 0 and not lines[before].strip():
            before -= 1
        comment = re.match(r"^<!--\s*(.*?)\s*-->$", lines[before].strip()) if before >= 0 else None
        index += 1
        body = []
        while index < len(lines) and lines[index].strip() != fence.group(1):
            body.append(lines[index])
            index += 1
        index += 1
        blocks.append(Block(path, start + 1, fence.group(2), "\n".join(body) + "\n",
                            comment.group(1) if comment else ""))
    return Page(path, text, blocks, prose)


def page_paths(source):
    docs = sorted(os.path.relpath(path, source) for path in glob.glob(os.path.join(source, "docs", "*.md")))
    paths = ["README.md"] + docs
    return paths + ["bench/RESULTS.md"]


def read_pages(source):
    return [read_page(source, path) for path in page_paths(source)]


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def problem(problems, page, line, message):
    problems.append(f"{page}:{line}: {message}")


def expected_outputs(pages):
    """The text block marked "prints" after each tested block, keyed by (page, line) of the tested block."""
    outputs = {}
    for page in pages:
        last = None
        for block in page.blocks:
            argument = block.marker.partition(":")[2].strip() if block.marker.startswith("test:") else ""
            if argument.startswith(("sh ", "c ")):
                last = block
            elif argument == "prints" and last is not None:
                outputs[(last.page, last.line)] = block.text
                last = None
    return outputs


def tested_blocks(pages, prefix):
    return [(block, block.marker.partition(":")[2].strip()) for page in pages for block in page.blocks
            if block.marker.startswith("test:") and block.marker.partition(":")[2].strip().startswith(prefix)]


def compare_output(block, expected, actual, problems, what):
    actual = actual.replace("\r\n", "\n")
    if expected is not None and actual != expected:
        problem(problems, block.page, block.line, f"{what} prints\n{actual}--- but the page shows\n{expected}---")
