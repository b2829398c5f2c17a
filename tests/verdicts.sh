# What a test script ends with, as ctest reads it: skip says why and exits
# 77 (the tests' SKIP_RETURN_CODE); fail says why on the error output and
# exits 1. Sourced by the scripts that test the packages.
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
