#!/usr/bin/env python3
"""The test of the README and of the pages beside it (docs/*.md, bench/RESULTS.md).

  check_docs.py --source DIR links       every relative link leads to a file (and heading) that exists
  check_docs.py --source DIR blocks      every block is marked; the fault table links its tests
  check_docs.py --source DIR commands    the shell blocks run against a build's qrv
  check_docs.py --source DIR c           the C examples compile as C89, C99 and C++17 and run
  check_docs.py --source DIR figures     the figures quoted are those of the build
  check_docs.py --source DIR page-size   the size quoted for a page of 100,000 calls

A fenced block is marked by an HTML comment on the line before it, which a reader does not see:
  <!-- test: sh SESSION -->            run by bash; the blocks of one session run in one shell
  <!-- test: c PLATFORM... loads|links --> compiled and run on linux and/or windows; "loads" puts
                                       the library beside the program, "links" also links it
  <!-- test: prints -->                a text block: the exact standard output of the tested block
                                       before it
  <!-- test: same as PATH -->          the block is the file PATH without its comment lines
  <!-- test: like PATH with A=B ... --> the block's statements stand in PATH, named A there B
  <!-- not tested: REASON -->          a block that cannot run here, and why
Every block names its language; a block of commands or code without a marker fails the test.
Each problem is printed as PAGE:LINE: what is wrong; the exit status is 1 when there is any.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # the checks' modules are read from the source tree, which stays clean

from doc_blocks import check_blocks
from doc_commands import check_commands
from doc_examples import check_c
from doc_figures import check_figures, check_page_size
from doc_links import check_links
from doc_pages import read_pages


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True)
    commands = parser.add_subparsers(dest="check", required=True)
    commands.add_parser("links")
    commands.add_parser("blocks")
    shell = commands.add_parser("commands")
    for option in ("--work", "--bin-dir", "--tool", "--library-name"):
        shell.add_argument(option, required=True)
    shell.add_argument("--emulator")
    c = commands.add_parser("c")
    for option in ("--work", "--platform", "--cc", "--cxx", "--include", "--library", "--link"):
        c.add_argument(option, required=True)
    c.add_argument("--emulator")
    c.add_argument("--program-suffix", default="")
    c.add_argument("--flag", action="append", default=[], help="one more option of the compiler driver")
    figures = commands.add_parser("figures")
    for option in ("--work", "--build", "--library", "--objcopy"):
        figures.add_argument(option, required=True)
    for option in ("--qrv", "--nm", "--version"):
        figures.add_argument(option)
    size = commands.add_parser("page-size")
    size.add_argument("--page", required=True)
    size.add_argument("--qrv", required=True)
    arguments = parser.parse_args()
    # Paths are used from other working directories.
    for name in ("source", "work", "bin_dir", "include", "library", "link", "page", "qrv"):
        if getattr(arguments, name, None):
            setattr(arguments, name, os.path.abspath(getattr(arguments, name)))
    pages = read_pages(arguments.source)
    check = {"links": lambda: check_links(arguments.source, pages),
             "blocks": lambda: check_blocks(arguments.source, pages),
             "commands": lambda: check_commands(arguments.source, pages, arguments),
             "c": lambda: check_c(arguments.source, pages, arguments),
             "figures": lambda: check_figures(arguments.source, pages, arguments),
             "page-size": lambda: check_page_size(arguments.source, pages, arguments)}[arguments.check]
    problems, what = check()
    for text in problems:
        print(text)
    print(f"docs {arguments.check}: {what}, " + ("all true" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
