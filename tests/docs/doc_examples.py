"""The C examples compile warning-free as C89, C99 and C++17, run against the build's library and print
what the page shows."""

import os
import re
import shutil
import subprocess

from doc_pages import compare_output, expected_outputs, problem, tested_blocks


def frame_problems(source, block):
    """A C example that names an example frame holds that frame's bytes."""
    named = re.search(r"(examples/frames/[\w.-]+\.hex)", block.text)
    initializer = re.search(r"=\s*\{([^}]*)\}", block.text)
    if not named or not initializer:
        return []
    path = os.path.join(source, named.group(1))
    if not os.path.exists(path):
        return [f"the example names {named.group(1)}, which does not exist"]
    wanted = [int(byte, 16) for line in open(path, encoding="utf-8") if not line.startswith("#")
              for byte in line.split()]
    shown = [int(byte, 16) for byte in re.findall(r"0x([0-9a-fA-F]{2})", initializer.group(1))]
    return [] if shown == wanted else [f"the example's frame is not the bytes of {named.group(1)}"]


def check_c(source, pages, arguments):
    problems = []
    outputs = expected_outputs(pages)
    shutil.rmtree(arguments.work, ignore_errors=True)
    count = 0
    standards = [("c89", arguments.cc, ["-x", "c", "-std=c89"]), ("c99", arguments.cc, ["-x", "c", "-std=c99"]),
                 ("c++17", arguments.cxx, ["-x", "c++", "-std=c++17"])]
    for block, argument in tested_blocks(pages, "c "):
        words = argument.split()
        for text in frame_problems(source, block):
            problem(problems, block.page, block.line, text)
        if arguments.platform not in words:
            continue
        count += 1
        directory = os.path.join(arguments.work, f"{os.path.basename(block.page)}-{block.line}")
        os.makedirs(directory)
        with open(os.path.join(directory, "host.c"), "w", encoding="utf-8") as out:
            out.write(block.text)
        shutil.copy(arguments.library, directory)
        for standard, compiler, flags in standards:
            program = os.path.join(directory, f"host-{standard}{arguments.program_suffix}")
            command = [compiler, *flags, "-Wall", "-Wextra", "-pedantic", "-Werror", "-I", arguments.include,
                       "host.c", "-x", "none"]
            if "links" in words:
                command.append(arguments.link)
            command += ["-o", program, *arguments.flag]
            compiled = subprocess.run(command, cwd=directory, capture_output=True, text=True)
            if compiled.returncode != 0 or compiled.stderr.strip():
                problem(problems, block.page, block.line,
                        f"as {standard}: {' '.join(command)}\n{compiled.stderr.strip()}")
                continue
            runner = [arguments.emulator] if arguments.emulator else []
            environment = dict(os.environ, LD_LIBRARY_PATH=directory)
            run = subprocess.run([*runner, program], cwd=directory, capture_output=True, text=True, timeout=120,
                                 env=environment)
            if run.returncode != 0:
                problem(problems, block.page, block.line,
                        f"as {standard}: the program ended with {run.returncode}\n{run.stderr}")
                continue
            compare_output(block, outputs.get((block.page, block.line)), run.stdout, problems,
                           f"as {standard}, the program")
    return problems, f"{count} {arguments.platform} examples as C89, C99 and C++17"
