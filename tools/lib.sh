# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts in tools/ (bash): what they share.

# The repository's top folder, wherever the script is started from.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A build folder as an absolute path: the one given, or build/ of the repository.
build_folder() {
    (cd "${1:-$repo_root/build}" && pwd)
}
