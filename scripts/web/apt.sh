#!/usr/bin/env bash
# A private apt configuration that can fetch Debian's source packages
# without touching /etc: a copy of the machine's Debian sources with deb-src
# added, its own lists and its own cache.
#
#   source scripts/web/apt.sh
#   web_apt_setup DIR      # web_apt_write DIR, exports APT_CONFIG and brings the
#                          # lists up to date
#   web_apt_write DIR      # writes DIR/apt.conf, DIR/sources.list, DIR/sources.list.d/
#   web_apt_source_version PACKAGE    # the version apt-get source would fetch
#   web_apt_fetch PACKAGE VERSION DEST   # unpacks PACKAGE=VERSION's source into DEST
#
# Both ways of writing the machine's sources are read: one-line entries
# (/etc/apt/sources.list, sources.list.d/*.list) and deb822 paragraphs
# (sources.list.d/*.sources). Only Debian's own archives are copied: a
# third-party repository seldom publishes sources, and a missing index
# would fail the update.
# WEB_APT_ETC overrides /etc/apt (for the script's own check).

# One-line entries: each "deb ..." line of a Debian archive, and a "deb-src"
# twin unless the file already has that very line.
web_apt_copy_one_line() {
  awk '
    /^[[:space:]]*#/ || NF == 0 { next }
    ($1 == "deb" || $1 == "deb-src") && /debian/ {
      line = $0; sub(/^[[:space:]]+/, "", line)
      if (!(line in seen)) { seen[line] = 1; order[++n] = line }
      if ($1 == "deb") {
        twin = line; sub(/^deb/, "deb-src", twin)
        if (!(twin in seen)) { seen[twin] = 1; order[++n] = twin }
      }
    }
    END { for (i = 1; i <= n; i++) print order[i] }' "$@"
}

# deb822 paragraphs: every paragraph whose URIs name a Debian archive, with
# deb-src added to its Types; disabled paragraphs (Enabled: no) are left out.
web_apt_copy_deb822() {
  awk '
    function flush() {
      if (n && keep && enabled) {
        for (i = 1; i <= n; i++) print para[i]
        print ""
      }
      n = 0; keep = 0; enabled = 1
    }
    BEGIN { enabled = 1 }
    /^[[:space:]]*$/ { flush(); next }
    /^#/ { next }
    {
      line = $0
      if (tolower(line) ~ /^types:/) {
        if (line !~ /deb-src/) line = line " deb-src"
      } else if (tolower(line) ~ /^uris:/ && line ~ /debian/) {
        keep = 1
      } else if (tolower(line) ~ /^enabled:/ && tolower(line) ~ /no/) {
        enabled = 0
      }
      para[++n] = line
    }
    END { flush() }' "$@"
}

web_apt_write() {
  local dir="$1" etc="${WEB_APT_ETC:-/etc/apt}"
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/sources.list.d"
  local one_line=() deb822=()
  [[ -f "$etc/sources.list" ]] && one_line+=("$etc/sources.list")
  local f
  for f in "$etc"/sources.list.d/*.list; do [[ -f "$f" ]] && one_line+=("$f"); done
  for f in "$etc"/sources.list.d/*.sources; do [[ -f "$f" ]] && deb822+=("$f"); done
  if ((${#one_line[@]})); then
    web_apt_copy_one_line "${one_line[@]}" >"$dir/sources.list.new"
  else
    : >"$dir/sources.list.new"
  fi
  rm -f "$dir"/sources.list.d/*.sources
  if ((${#deb822[@]})); then
    web_apt_copy_deb822 "${deb822[@]}" >"$dir/sources.list.d/debian.sources"
    [[ -s "$dir/sources.list.d/debian.sources" ]] || rm -f "$dir/sources.list.d/debian.sources"
  fi
  mv "$dir/sources.list.new" "$dir/sources.list"
  if [[ ! -s "$dir/sources.list" && ! -e "$dir/sources.list.d/debian.sources" ]]; then
    echo "web: no Debian archive in $etc/sources.list or $etc/sources.list.d/ to fetch sources from" >&2
    return 1
  fi
  cat >"$dir/apt.conf" <<CONF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
Dir::Cache::archives "$dir/cache/archives";
APT::Sandbox::User "root";
CONF
}

web_apt_setup() {
  local dir="$1"
  web_apt_write "$dir" || return 1
  export APT_CONFIG="$dir/apt.conf"
  # Quiet when the lists are current (a second build); an index that cannot
  # be fetched fails here, naming the archive.
  if ! apt-get -qq --error-on=any update >"$dir/update.log" 2>&1; then
    cat "$dir/update.log" >&2
    echo "web: apt-get update through $dir/apt.conf failed" >&2
    return 1
  fi
}

web_apt_source_version() {
  local dsc
  dsc="$(apt-get source --print-uris -qq "$1" 2>/dev/null | awk '{print $2}' | grep '\.dsc$' | head -1)"
  [[ -n "$dsc" ]] || { echo "web: no source package '$1' in the private apt lists" >&2; return 1; }
  dsc="${dsc%.dsc}"
  echo "${dsc#*_}"
}

web_apt_fetch() {
  local package="$1" version="$2" dest="$3" tmp
  tmp="$(mktemp -d "${dest}.fetch.XXXXXX")"
  (cd "$tmp" && apt-get source -qq "$package=$version" >fetch.log 2>&1) || {
    cat "$tmp/fetch.log" >&2; rm -rf "$tmp"
    echo "web: apt-get source $package=$version failed" >&2; return 1
  }
  local unpacked
  unpacked="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)"
  [[ -n "$unpacked" ]] || { rm -rf "$tmp"; echo "web: $package's source did not unpack" >&2; return 1; }
  rm -rf "$dest"
  mv "$unpacked" "$dest"
  rm -rf "$tmp"
}
