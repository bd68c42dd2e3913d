#!/usr/bin/env bash
# The browser build's private apt configuration: for each folder here, the
# machine's sources in etc/ become expected.list (one-line entries) and
# expected.sources (deb822), Debian's archives only, each with deb-src;
# apt.conf keeps apt's lists and cache in the private folder. A folder
# with no expected.list is a machine with no Debian archive: the
# configuration is refused with a message naming etc/.
set -uo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/web/apt.sh
source "$HERE/../../scripts/web/apt.sh"

failures=0
fail() { echo "webapt: $*"; failures=$((failures + 1)); }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for case in "$HERE"/*/; do
  name="$(basename "$case")" out="$work/$name"
  if [[ ! -f "$case/expected.list" ]]; then
    if message="$(WEB_APT_ETC="$case/etc" web_apt_write "$out" 2>&1)"; then
      fail "$name: a machine without a Debian archive was accepted"
    elif [[ "$message" != *"no Debian archive in $case/etc/sources.list"* ]]; then
      fail "$name: the refusal does not name the sources: $message"
    fi
    continue
  fi
  WEB_APT_ETC="$case/etc" web_apt_write "$out" || { fail "$name: refused"; continue; }
  diff -u "$case/expected.list" "$out/sources.list" || fail "$name: sources.list differs"
  if [[ -f "$case/expected.sources" ]]; then
    diff -u "$case/expected.sources" "$out/sources.list.d/debian.sources" || fail "$name: debian.sources differs"
  elif [[ -e "$out/sources.list.d/debian.sources" ]]; then
    fail "$name: wrote a debian.sources from no deb822 file"
  fi
  for setting in "Dir::Etc::SourceList \"$out/sources.list\"" "Dir::Etc::SourceParts \"$out/sources.list.d\"" \
    "Dir::State::Lists \"$out/lists\"" "Dir::Cache \"$out/cache\""; do
    grep -qF "$setting;" "$out/apt.conf" || fail "$name: apt.conf lacks $setting"
  done
done
((failures == 0)) && echo "webapt: every case as expected"
exit $((failures > 0))
