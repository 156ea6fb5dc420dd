#!/usr/bin/env bash
# Fails when the build finds a package's CMake configuration that scripts/install-deps.sh would not
# install on a fresh machine: neither named there nor pulled in by a package named there. A machine
# that already has the package hides the missing step, so this reads the installed packages' own
# dependency lists (no package index needed) instead of trusting that the build works here.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Configure everything there is to find: program, tests and benchmarks.
if ! cmake -S . -B "$work/build" -G Ninja -DORVIX_TESTS=ON -DORVIX_BENCH=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  echo "check-packages: configure fails" >&2
  exit 1
fi

# The Debian package behind each CMake package configuration the build used.
grep -E '^[A-Za-z0-9_]+_DIR:PATH=/usr/' "$work/build/CMakeCache.txt" | sed 's/^[^=]*=//' | while read -r dir; do
  for config in "$dir"/*onfig.cmake; do
    [ -f "$config" ] || continue
    dpkg -S "$config" 2>/dev/null | head -1 | cut -d: -f1 | cut -d, -f1
    break
  done
done | sort -u >"$work/needed"

# Package names listed by install-deps.sh.
sed -n '/^packages=(/,/)/p' scripts/install-deps.sh | sed 's/packages=(//; s/)//' | tr -s ' \t' '\n' |
  grep -v '^$' | sort -u >"$work/listed"

# Installed packages with what they provide and depend on, then the closure of the listed ones.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\n' >"$work/db"
awk -F'\t' -v listed="$work/listed" -v needed="$work/needed" '
  function clean(name) { gsub(/\(.*\)|:[a-z0-9]+|\[.*\]|[ \t]/, "", name); return name }
  $1 ~ /^ii/ {
    installed[$2] = 1
    deps[$2] = $4
    n = split($3, provided, ",")
    for (i = 1; i <= n; i++) { p = clean(provided[i]); if (p != "") providers[p] = providers[p] " " $2 }
  }
  END {
    while ((getline line < listed) > 0) { queue[++tail] = line }
    for (head = 1; head <= tail; head++) {
      pkg = queue[head]
      if (pkg in seen) continue
      seen[pkg] = 1
      groups = split(deps[pkg], group, ",")
      for (g = 1; g <= groups; g++) {
        alternatives = split(group[g], alt, "|")
        for (a = 1; a <= alternatives; a++) {
          name = clean(alt[a])
          if (name == "") continue
          if (name in installed) { queue[++tail] = name; break }
          if (name in providers) {
            k = split(providers[name], byProvider, " ")
            for (j = 1; j <= k; j++) queue[++tail] = byProvider[j]
            break
          }
        }
      }
    }
    missing = ""
    count = 0
    while ((getline line < needed) > 0) { count++; if (!(line in seen)) missing = missing " " line }
    if (missing != "") {
      print "check-packages: the build finds packages that scripts/install-deps.sh does not install:" missing
      exit 1
    }
    print "check-packages: all " count " packages the build finds come from scripts/install-deps.sh"
  }' "$work/db"
