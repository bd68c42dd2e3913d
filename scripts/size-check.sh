#!/usr/bin/env bash
# Fails, naming the file, the function and its length, when a function is
# longer than 80 lines or a C++ source file longer than 800 under src/ (or
# the folders and files given). A function's length runs from the first line
# of its declaration to its closing brace; lambdas and local classes count
# towards the function that holds them.
#
#   scripts/size-check.sh [--function-lines N] [--file-lines N] [--list] [PATH...]
#
# --list prints every function with its length instead, and passes.
# Exits 0 when nothing is too long, 1 when something is, 2 on bad usage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() {
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
function_lines=80
file_lines=800
list=0
paths=()
while (($#)); do
  case "$1" in
    --function-lines | --file-lines)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || {
        echo "size check: $1 takes a whole number above 0" >&2
        exit 2
      }
      if [[ "$1" == --function-lines ]]; then function_lines="$2"; else file_lines="$2"; fi
      shift 2
      ;;
    --list) list=1 && shift ;;
    -h | --help) usage ;;
    -*)
      echo "size check: unknown option $1" >&2
      usage
      ;;
    *) paths+=("$1") && shift ;;
  esac
done
if ((${#paths[@]} == 0)); then
  cd "$ROOT"
  paths=(src)
fi
for path in "${paths[@]}"; do
  [[ -e "$path" ]] || {
    echo "size check: $path: no such file or folder" >&2
    exit 2
  }
done
mapfile -t files < <(find "${paths[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \
  -o -name '*.cc' \) | LC_ALL=C sort)
if ((${#files[@]} == 0)); then
  echo "size check: no C++ sources under ${paths[*]}" >&2
  exit 2
fi

# Reads C++ well enough to find function bodies: comments, string, character
# and raw string literals and preprocessor lines are skipped; a brace at
# namespace or class scope opens a namespace, a class, a function body or an
# initialiser, told apart by what comes before it.
# shellcheck disable=SC2016
program='
function reset() { text = ""; start = 0; depth = 0 }
function emit(ch) {
  if (ch == " " || ch == "\t") { if (text != "" && substr(text, length(text)) != " ") text = text " "; return }
  if (text == "") start = FNR
  text = text ch
}
function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
# Drops a leading "template <...>", whose angle brackets may nest.
function untemplated(s,    i, n, c, level) {
  if (s !~ /^template *</) return s
  n = length(s); level = 0
  for (i = 1; i <= n; i++) {
    c = substr(s, i, 1)
    if (c == "<") level++
    else if (c == ">" && --level == 0) return trim(substr(s, i + 1))
  }
  return s
}
# Replaces every parenthesised group with "@".
function collapsed(s) { gsub(/@/, "", s); while (gsub(/\([^()]*\)/, "@", s)) {} return s }
function qualified(name,    i, prefix) {
  prefix = ""
  for (i = 1; i <= sp; i++) if (scopeName[i] != "") prefix = prefix scopeName[i] "::"
  return prefix name
}
# The name of the function whose header is s: the identifier before the last
# parenthesised group that is not noexcept(...), decltype(...) and the like,
# and before a constructor'"'"'s initialiser list. A macro keeps its arguments.
function functionName(s,    head, flat, rest, i, c, level, cut, name, best, args) {
  flat = collapsed(s)
  if (match(flat, /@ *:[^:]/)) {
    # Cut s just after the parenthesis that ends the parameter list.
    level = 0; cut = 0
    for (i = 1; i <= length(s); i++) {
      c = substr(s, i, 1)
      if (c == "(") level++
      else if (c == ")" && --level == 0) {
        rest = substr(s, i + 1)
        if (rest ~ /^ *:[^:]/) { cut = i; break }
      }
    }
    if (cut) s = substr(s, 1, cut)
  }
  best = ""; level = 0
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "(") {
      if (level == 0) {
        head = trim(substr(s, 1, i - 1))
        name = ""
        if (match(head, /operator *(\(\)|[^ (]+)$/)) {
          name = substr(head, RSTART)
          head = substr(head, 1, RSTART - 1)
          if (match(head, /([A-Za-z_~][A-Za-z0-9_]*::)+$/)) name = substr(head, RSTART) name
          gsub(/ /, "", name)
        } else if (match(head, /~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*$/)) {
          name = substr(head, RSTART)
          gsub(/ /, "", name)
        }
        # The "()" of "operator()" is part of its name, not a group.
        if (name ~ /operator$/ && substr(s, i, 2) == "()") { i++; continue }
        if (name != "" && name !~ /^(noexcept|decltype|alignas|requires|throw|__attribute__|sizeof)$/) {
          best = name; args = i
        }
      }
      level++
    } else if (c == ")") level--
  }
  if (best == "") return "(unnamed)"
  if (best ~ /^[A-Z][A-Z0-9_]*$/) {
    level = 0
    for (i = args; i <= length(s); i++) {
      c = substr(s, i, 1)
      if (c == "(") level++
      else if (c == ")" && --level == 0) return best substr(s, args, i - args + 1)
    }
  }
  return qualified(best)
}
# Decides what the brace now read opens, from the text since the last ";",
# "{" or "}" at this scope.
function openBrace(    t, flat, last, word) {
  t = untemplated(trim(text))
  flat = collapsed(t)
  if (depth > 0) return "expression"
  if (t ~ /(^|[^A-Za-z0-9_])namespace([^A-Za-z0-9_]|$)/) return "namespace"
  if (t ~ /^extern *""$/) return "namespace"
  if (t ~ /^(\[\[[^]]*\]\] *)?(class|struct|union)( |$)/ && !index(flat, "@")) return "class"
  if (t ~ /^enum( |$)/ || t ~ /^typedef /) return "expression"
  gsub(/operator *(==|!=|<=|>=|<=>|=|[-+*\/%^&|<>]=|<<=|>>=)/, "operator", flat)
  gsub(/[=!<>]=/, "", flat)
  if (index(flat, "=")) return "expression"
  if (!index(flat, "@")) return "expression"
  last = substr(t, length(t))
  if (last == ")" || last == "&" || last == "}") return "function"
  if (match(t, /[A-Za-z_][A-Za-z0-9_]*$/)) {
    word = substr(t, RSTART)
    if (word ~ /^(const|override|final|noexcept|mutable|volatile)$/) return "function"
    if (index(flat, "->")) return "function"
    return "expression"
  }
  if (last == ">" && index(flat, "->")) return "function"
  return "expression"
}
function className(t) {
  t = untemplated(trim(t))
  sub(/^(\[\[[^]]*\]\] *)?(class|struct|union) */, "", t)
  sub(/^(\[\[[^]]*\]\] *)*/, "", t)
  if (match(t, /^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*/)) return substr(t, 1, RLENGTH)
  return ""
}
function code(ch,    kind) {
  if (inner > 0) {
    if (ch == "{") inner++
    else if (ch == "}" && --inner == 0) {
      if (regionKind == "function") {
        size = FNR - regionStart + 1
        if (listAll) printf "%s:%d: %s %d\n", FILENAME, regionStart, regionName, size
        else if (size > maxFunction) {
          printf "%s:%d: function %s is %d lines long (at most %d)\n", FILENAME, regionStart, regionName, size, maxFunction
          longFunctions++
        }
        reset()
      } else text = text "{}"
    }
    return
  }
  if (ch == ";") { reset(); return }
  if (ch == "(") depth++
  else if (ch == ")") depth--
  if (ch == "{") {
    kind = openBrace()
    if (kind == "namespace" || kind == "class") {
      scopeName[++sp] = (kind == "class") ? className(text) : ""
      reset()
    } else {
      if (text == "") start = FNR
      inner = 1; regionKind = kind; regionStart = start; regionName = functionName(untemplated(trim(text)))
    }
    return
  }
  if (ch == "}") { if (sp > 0) sp--; reset(); return }
  emit(ch)
  if (ch == ":" && text ~ /^ *(public|private|protected) *:$/) reset()
}
FNR == 1 {
  if (NR > 1) finishFile()
  mode = "code"; sp = 0; inner = 0; continued = 0; reset()
}
function finishFile() {
  if (!listAll && lastLines > maxFile) {
    printf "%s: %d lines long (at most %d)\n", lastFile, lastLines, maxFile
    longFiles++
  }
}
{
  lastFile = FILENAME; lastLines = FNR
  line = $0
  if (mode == "code" && (continued || line ~ /^[ \t]*#/)) {
    continued = (line ~ /\\$/)
    next
  }
  n = length(line); i = 1
  while (i <= n) {
    c = substr(line, i, 1)
    if (mode == "block") {
      j = index(substr(line, i), "*/")
      if (!j) break
      i += j + 1; mode = "code"; continue
    }
    if (mode == "raw") {
      j = index(substr(line, i), rawEnd)
      if (!j) break
      i += j + length(rawEnd) - 1; mode = "code"; emitString(); continue
    }
    two = substr(line, i, 2)
    if (two == "//") break
    if (two == "/*") { mode = "block"; i += 2; continue }
    if (c == "\"") {
      before = (i > 1) ? substr(line, 1, i - 1) : ""
      if (before ~ /(^|[^A-Za-z0-9_])(u8|u|U|L)?R$/) {
        rest = substr(line, i + 1)
        j = index(rest, "(")
        rawEnd = ")" substr(rest, 1, j - 1) "\""
        mode = "raw"; i += j + 1; continue
      }
      for (i++; i <= n; i++) {
        c = substr(line, i, 1)
        if (c == "\\") i++
        else if (c == "\"") break
      }
      i++; emitString(); continue
    }
    if (c == "'"'"'") {
      prev = (i > 1) ? substr(line, i - 1, 1) : ""
      if (prev ~ /[0-9A-Za-z]/ && substr(line, i + 1, 1) ~ /[0-9A-Za-z]/ && substr(line, i + 2, 1) != "'"'"'") {
        i++; continue
      }
      for (i++; i <= n; i++) {
        c = substr(line, i, 1)
        if (c == "\\") i++
        else if (c == "'"'"'") break
      }
      i++; if (inner == 0) emit("0"); continue
    }
    code(c); i++
  }
  code(" ")
}
function emitString() { if (inner == 0) { emit("\""); emit("\"") } }
END {
  finishFile()
  if (listAll) exit 0
  if (longFunctions || longFiles) exit 1
}
'
status=0
awk -v maxFunction="$function_lines" -v maxFile="$file_lines" -v listAll="$list" \
  "$program" "${files[@]}" || status=$?
if ((list)); then exit 0; fi
if ((status == 0)); then
  echo "size check: no function over $function_lines lines, no source over $file_lines lines" \
    "(${#files[@]} files)"
else
  echo "size check: split what is named above (a function over $function_lines lines," \
    "a source over $file_lines lines)" >&2
fi
exit "$status"
