#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Собирает справку программы в файл CHM.
#
# Использование: tools/build-help.sh [SRC_DIR] [OUT_FILE]
#   SRC_DIR  - папка с исходниками справки (по умолчанию resources/help
#              относительно корня репозитория);
#   OUT_FILE - итоговый файл (по умолчанию help.chm в текущей папке).
#
# Нужны утилиты chmcmd (пакет fp-utils в Debian/Ubuntu) и iconv.
# Сборка идёт во временной копии, исходная папка остаётся чистой.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

src_dir="${1:-$repo_root/resources/help}"
out_file="${2:-help.chm}"

if ! command -v chmcmd >/dev/null 2>&1; then
    echo "build-help: chmcmd not found (tools/setup.sh installs the fp-utils package)" >&2
    exit 1
fi
if ! command -v iconv >/dev/null 2>&1; then
    echo "build-help: iconv not found" >&2
    exit 1
fi

if [[ ! -d "$src_dir" ]]; then
    echo "build-help: source folder not found: $src_dir" >&2
    exit 1
fi
src_dir="$(cd "$src_dir" && pwd)"

shopt -s nullglob
projects=("$src_dir"/*.hhp)
shopt -u nullglob
if [[ ${#projects[@]} -ne 1 ]]; then
    echo "build-help: expected exactly one .hhp project in $src_dir, found ${#projects[@]}" >&2
    exit 1
fi
project="$(basename "${projects[0]}")"

# Имя файла, которое задаёт сам проект (строка "Compiled file=").
compiled="$(sed -n 's/^[[:space:]]*Compiled file[[:space:]]*=[[:space:]]*//p' "$src_dir/$project" \
            | tr -d '\r' | head -n 1)"
compiled="${compiled:-${project%.hhp}.chm}"

# Абсолютный путь к результату, относительно текущей папки вызова.
out_dir="$(dirname "$out_file")"
mkdir -p "$out_dir"
out_abs="$(cd "$out_dir" && pwd)/$(basename "$out_file")"

work="$(mktemp -d "${TMPDIR:-/tmp}/build-help.XXXXXX")"
trap 'rm -rf "$work"' EXIT

cp -R "$src_dir/." "$work/"

# Исходники справки хранятся в UTF-8. Программы просмотра CHM читают
# оглавление, указатель, заголовок проекта и таблицу заголовков страниц в
# кодовой странице языка справки (для русского, 0x419, это Windows-1251),
# поэтому во временной копии все текстовые файлы проекта перекодируются,
# а объявления кодировки в них заменяются.
charset="${HELP_CHARSET:-CP1251}"
charset_html="${HELP_CHARSET_HTML:-windows-1251}"
shopt -s nullglob nocaseglob
for f in "$work"/*.hhp "$work"/*.hhc "$work"/*.hhk "$work"/*.html "$work"/*.htm; do
    if ! iconv -f UTF-8 -t "$charset" "$f" >"$f.conv"; then
        echo "build-help: cannot convert $(basename "$f") to $charset" >&2
        exit 1
    fi
    sed -i -e "s/charset=utf-8/charset=$charset_html/I" \
           -e "s/charset=\"utf-8\"/charset=\"$charset_html\"/I" "$f.conv"
    mv -f "$f.conv" "$f"
done
shopt -u nullglob nocaseglob

log="$work/chmcmd.log"
if ! (cd "$work" && chmcmd "$project") >"$log" 2>&1; then
    cat "$log" >&2
    echo "build-help: chmcmd failed" >&2
    exit 1
fi

# chmcmd сообщает о некоторых ошибках, не меняя код возврата.
if grep -qiE "^[[:space:]]*(error|fatal)|can't find|does not exist|unhandled exception" "$log"; then
    cat "$log" >&2
    echo "build-help: chmcmd reported errors" >&2
    exit 1
fi

if [[ ! -s "$work/$compiled" ]]; then
    cat "$log" >&2
    echo "build-help: chmcmd produced no $compiled" >&2
    exit 1
fi

cat "$log"
mv -f "$work/$compiled" "$out_abs"
echo "build-help: wrote $out_abs"
