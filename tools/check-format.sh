#!/usr/bin/env bash
# Fails when a tracked C++ file is not as clang-format (the repo's .clang-format) would write it.
# Mend with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; then
  echo "check-format: the files above are not formatted (run: git ls-files '*.cpp' '*.h' | xargs clang-format -i)" >&2
  exit 1
fi
