# The Python binding with the system Python against the built library: its check program from the
# source folder (PYTHONPATH) with the library's path given; then the folder, with the library put
# into it as the release packages do, installed by pip into a fresh virtual environment, offline,
# and the check program and the documented example run from there with the library found beside
# the installed package. The ini file beside that library traces every call, so its log proves
# that this library served the example's call.
#   cmake -DPYTHON=<python3> -DBINDING=<bindings/python> -DCHECK=<binding_check.py>
#         -DLIBRARY=<QRV_vc80.so> -DHEADER=<qrv.h> -DFRAMES=<dir> -DINI=<trace.ini>
#         -DVERSION=<2.2.0.0> -DQRV=<qrv> -DWORK_DIR=<dir> -P check_python_binding.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/described_tests.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_checked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(tests ${WORK_DIR}/tests.txt)
described_tests(${QRV} ${tests})

# From the source folder, the library named.
run(${CMAKE_COMMAND} -E env PYTHONPATH=${BINDING} PYTHONDONTWRITEBYTECODE=1
    ${PYTHON} ${CHECK} ${HEADER} ${FRAMES} ${VERSION} ${tests} ${LIBRARY})
message(STATUS "from the source folder: ${out}")

# Installed by pip, offline, from a copy of the folder that holds the library (pip builds in the
# folder it is given). The environment sees the system's setuptools.
file(COPY ${BINDING}/ DESTINATION ${WORK_DIR}/package)
file(COPY ${LIBRARY} DESTINATION ${WORK_DIR}/package/qrv)
run(${PYTHON} -m venv --without-pip --system-site-packages ${WORK_DIR}/venv)
set(venv_python ${WORK_DIR}/venv/bin/python)
run(${venv_python} -m pip install --quiet --no-index --no-build-isolation --disable-pip-version-check --no-cache-dir
    ${WORK_DIR}/package)
execute_process(COMMAND ${venv_python} -c "import qrv, os; print(os.path.dirname(qrv.__file__))"
    OUTPUT_VARIABLE installed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT installed MATCHES "^${WORK_DIR}/venv/" OR NOT EXISTS ${installed}/QRV_vc80.so)
    message(FATAL_ERROR "pip did not install the package with its library into the environment: ${installed}")
endif()
file(COPY_FILE ${INI} ${installed}/QRV_vc80.ini)
# Run from the work directory, so that the source folder cannot be imported instead.
execute_process(COMMAND ${venv_python} ${CHECK} ${HEADER} ${FRAMES} ${VERSION} ${tests} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the check from the installed package failed:\n${out}${err}")
endif()
message(STATUS "installed by pip: ${out}")
file(REMOVE ${installed}/log.txt)
string(REPLACE "." "\\." version "${VERSION}")
execute_process(COMMAND ${venv_python} ${BINDING}/examples/judge_frame.py WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^v${version}: code 17, cylinder 1 alone out of limits\n$")
    message(FATAL_ERROR "the Python example exited with ${status} and printed: ${out}${err}")
endif()
file(READ ${installed}/log.txt log)
if(NOT log MATCHES "- fnGetCodeForQRVCompTestII.*- ReturnValue : 0x11")
    message(FATAL_ERROR "the log beside the installed package's library does not show the example's call:\n${log}")
endif()
message(STATUS "Python example: ${out}")
