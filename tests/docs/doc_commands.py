"""The shell blocks run, session by session, against a build's qrv, as a reader runs them in a checkout."""

import os
import shutil
import subprocess

from doc_pages import compare_output, expected_outputs, problem, tested_blocks


def make_sandbox(source, work, bin_dir, tool, library, emulator):
    """A directory as the reader's checkout looks after a native build, with what the blocks need
    from the reader: a log sent back from a workshop, and another build's library."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "build", "native"))
    os.symlink(os.path.join(source, "examples"), os.path.join(work, "examples"))
    reader_bin = os.path.join(work, "build", "native", "bin")
    if emulator:
        os.makedirs(reader_bin)
        wrapper = os.path.join(reader_bin, "qrv")
        with open(wrapper, "w", encoding="utf-8") as out:
            out.write(f'#!/bin/sh\nexec "{emulator}" "{os.path.join(bin_dir, tool)}" "$@"\n')
        os.chmod(wrapper, 0o755)
    else:
        os.symlink(os.path.abspath(bin_dir), reader_bin)
    golden = os.path.join(source, "tests", "tools", "replay", "golden_log.txt")
    for directory in ("workshop-12", "workshop-31"):
        os.makedirs(os.path.join(work, directory))
        shutil.copy(golden, os.path.join(work, directory, "log.txt"))
    os.makedirs(os.path.join(work, "new-build"))
    shutil.copy(os.path.join(bin_dir, library), os.path.join(work, "new-build", "QRV_vc80.so"))


def check_commands(source, pages, arguments):
    problems = []
    outputs = expected_outputs(pages)
    sessions = {}
    for block, argument in tested_blocks(pages, "sh "):
        sessions.setdefault(argument.split()[1], []).append(block)
    make_sandbox(source, arguments.work, arguments.bin_dir, arguments.tool, arguments.library_name,
                 arguments.emulator)
    separator = "@@ doc test: next block @@"
    for name, blocks in sessions.items():
        script = "set -euo pipefail\nB=build/native/bin\n"
        for block in blocks:
            script += f"echo '{separator}'\n{block.text}"
        try:
            run = subprocess.run(["bash", "-c", script], cwd=arguments.work, capture_output=True, text=True,
                                 timeout=300)
        except subprocess.TimeoutExpired:
            problem(problems, blocks[0].page, blocks[0].line, f"the session {name} did not end within 300 s")
            continue
        parts = run.stdout.split(separator + "\n")[1:]
        if run.returncode != 0:
            failed = blocks[max(len(parts) - 1, 0)]
            problem(problems, failed.page, failed.line,
                    f"a command of this block failed (status {run.returncode}):\n{run.stderr.strip()}")
        for block, output in zip(blocks, parts):
            compare_output(block, outputs.get((block.page, block.line)), output, problems, "the block")
    count = sum(len(blocks) for blocks in sessions.values())
    return problems, f"{count} shell blocks in {len(sessions)} sessions"
