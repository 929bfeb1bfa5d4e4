#!/usr/bin/env bash
# The Debian package installed by apt-get into a clean Debian 12 root, as on a
# user's machine: a minimal root (mmdebstrap, variant apt) is made once and
# kept as a tarball under the build folder; each run unpacks a fresh copy of
# it into ROOTDIR, copies the package in and runs inside it (chroot, with
# /proc, /dev and the X sockets bound) "apt-get install ./archdesk_*.deb",
# so that the resolver fetches every named dependency from the mirror. Then
# every program and library of the package must find its libraries in that
# root: one that is not found names the package the build machine has it
# from, which the package's Depends lacks.
#
#   scripts/package-root.sh ROOTDIR [DEB]   makes the root, installs DEB (the
#                                           newest build/archdesk_*.deb unless
#                                           given); the root stays mounted
#   scripts/package-root.sh --remove ROOTDIR  unmounts and removes the root
#
# Recommended packages are left out (--no-install-recommends): the root then
# shows that what Depends names is enough to run the suite.
# AD_ROOT_CACHE: the folder of the kept root and of the downloaded packages
# (build/package-root unless given); AD_ROOT_MIRROR: a mirror of the user's
# choice instead of Debian's own (one apt line or a mirror address).
# Exit 77: the root cannot be made here (not root, no mmdebstrap or chroot,
# no network); the reason is on the error output.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
suite=bookworm

say() { echo "$*" >&2; }
cannot() { say "Kořen nelze připravit: $*"; exit 77; }
die() { say "CHYBA: $*"; exit 1; }

# Everything mounted at or below the folder, deepest first.
mounts_under() {
  awk -v r="$1" '{ m = $2; gsub(/\\040/, " ", m); if (m == r || index(m, r "/") == 1) print m }' /proc/self/mounts |
    sort -r
}
# Unmounts everything below the root; status 1 when something stays.
unmount_all() {
  local r="$1" m
  while read -r m; do
    [ -n "$m" ] && { umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; }
  done < <(mounts_under "$r")
  [ -z "$(mounts_under "$r")" ]
}
remove_root() {
  local r
  r=$(cd "$1" 2>/dev/null && pwd -P) || return 0
  [ "$r" != / ] || die "kořenem nemůže být /"
  unmount_all "$r" || die "v $r zůstalo něco připojeno: $(mounts_under "$r" | tr '\n' ' ')"
  rm -rf --one-file-system "$r"
}

if [ "${1:-}" = --remove ]; then
  [ -n "${2:-}" ] || die "použití: $0 --remove ROOTDIR"
  [ "$(id -u)" = 0 ] || cannot "odstranit ho smí jen root"
  remove_root "$2"
  exit 0
fi
root="${1:-}"
[ -n "$root" ] || { say "použití: $0 ROOTDIR [DEB] | --remove ROOTDIR"; exit 2; }
deb="${2:-}"
if [ -z "$deb" ]; then
  deb=$(ls -t "$src"/build/archdesk_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || die "v $src/build není balíček archdesk_*.deb (udělá ho scripts/package.sh)"
fi
[ -f "$deb" ] || die "balíček $deb neexistuje"
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
[ "$(id -u)" = 0 ] || cannot "chroot a instalace balíčků potřebují roota"
command -v mmdebstrap >/dev/null || cannot "chybí mmdebstrap (apt-get install mmdebstrap)"
command -v chroot >/dev/null || cannot "chybí chroot"
if [ -e "$root" ] && [ -n "$(ls -A "$root" 2>/dev/null)" ]; then
  die "složka $root není prázdná"
fi
mkdir -p "$root" || die "složku $root nelze vytvořit"
root=$(cd "$root" && pwd -P)
[ "$root" != / ] || die "kořenem nemůže být /"

cache="${AD_ROOT_CACHE:-$src/build/package-root}"
mkdir -p "$cache/archives/partial" || die "složku $cache nelze vytvořit"
base="$cache/$suite-apt.tar"
log="$cache/last-run.log"
: >"$log"
# What apt says when the mirror cannot be reached.
net_errors="Temporary failure resolving|Could not resolve|Failed to fetch|Unable to connect|Network is unreachable|Connection timed out|No route to host"
offline() { grep -Eq "$net_errors" "$1"; }
# Exit 77 naming the first such line of the log.
no_network() { cannot "zrcadlo Debianu není dostupné (bez sítě?): $(grep -Eo "($net_errors).*" "$log" | head -1)"; }

# The kept minimal root: made again when it is missing or a week old. Only
# the packages apt itself needs, and the tool that makes the user account.
if [ -z "$(find "$base" -mtime -7 2>/dev/null)" ]; then
  say "Dělám minimální kořen $suite (mmdebstrap, jednou za týden) do $base"
  mirrors=()
  [ -n "${AD_ROOT_MIRROR:-}" ] && mirrors=("$AD_ROOT_MIRROR")
  if ! mmdebstrap --variant=apt --format=tar --include=passwd "$suite" "$base.new" "${mirrors[@]}" >>"$log" 2>&1; then
    rm -f "$base.new"
    offline "$log" && no_network
    die "mmdebstrap selhal: $(tail -5 "$log")"
  fi
  mv "$base.new" "$base"
fi

# A fresh copy of it for this run.
tar -C "$root" -xf "$base" || die "kořen nelze rozbalit do $root"
mounted=0
on_error() {
  [ "$mounted" = 1 ] && unmount_all "$root"
  say "Kořen $root zůstal k prohlédnutí (záznam instalace: $log); odstraní ho: $0 --remove $root"
}
trap on_error EXIT
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
# No services start inside.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod 755 "$root/usr/sbin/policy-rc.d"
mkdir -p "$root/tmp/.X11-unix" "$root/var/cache/apt/archives"
mounted=1
mount -t proc proc "$root/proc" || die "do kořene nelze připojit /proc"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" || die "do kořene nelze připojit /dev"
if [ -d /tmp/.X11-unix ]; then
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || die "do kořene nelze připojit /tmp/.X11-unix"
fi
# Downloaded packages are kept for the next run (the resolver still decides
# what comes, from the mirror's lists).
mount --bind "$cache/archives" "$root/var/cache/apt/archives" || die "do kořene nelze připojit $cache/archives"
cp "$deb" "$root/tmp/" || die "balíček nelze zkopírovat do kořene"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

say "Instaluji $(basename "$deb") do $root (apt-get install, závislosti ze zrcadla)"
# (A mirror that cannot be reached is only a warning of apt-get update.)
in_root apt-get update >>"$log" 2>&1
rc=$?
offline "$log" && no_network
[ "$rc" = 0 ] || die "apt-get update v kořeni selhal: $(tail -5 "$log")"
if ! in_root sh -c "cd /tmp && apt-get install -y --no-install-recommends ./$(basename "$deb")" >>"$log" 2>&1; then
  offline "$log" && no_network
  unmet=$(grep -E "Depends:|is not available|has no installation candidate|Unable to locate" "$log" | head -5)
  die "apt-get install balíček nenainstaloval: ${unmet:-$(tail -5 "$log")}"
fi
rm -f "$root/tmp/$(basename "$deb")"
in_root dpkg-query -W -f='${Status}\n' archdesk 2>/dev/null | grep -q "install ok installed" ||
  die "balíček archdesk není po instalaci v kořeni nainstalován: $(tail -5 "$log")"

# Every program and library of the package, and the toolkit's plugin of the
# X display, finds its libraries in the root.
missing=""
while read -r f; do
  while read -r lib; do
    [ -n "$lib" ] || continue
    # Where the build machine has the library from.
    have=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
    pkg=""
    [ -n "$have" ] && pkg=$(dpkg -S "$(readlink -f "$have")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$pkg" ] || [ -z "$have" ] || pkg=$(dpkg -S "$have" 2>/dev/null | head -1 | cut -d: -f1)
    missing+="  ${f#"$root"}: $lib (na stroji sestavení z balíku ${pkg:-neznámého})"$'\n'
  done < <(in_root ldd "${f#"$root"}" 2>/dev/null | awk '/not found/ { print $1 }')
done < <({ dpkg-deb --contents "$deb" | awk '$1 ~ /^-/ { print substr($6, 2) }'
  ls "$root"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/*.so 2>/dev/null | sed "s|^$root||"; } |
  while read -r f; do head -c4 "$root$f" 2>/dev/null | grep -q ELF && echo "$root$f"; done)
[ -z "$missing" ] || die "knihovny, které balíček v Depends nejmenuje, v čistém kořeni chybí:"$'\n'"$missing"
[ -f "$root/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so" ] ||
  die "v kořeni chybí plugin displeje X sady Qt (balík qt6-qpa-plugins v Depends?)"
mounted=0
trap - EXIT
say "Nainstalováno do $root: $(in_root dpkg-query -W -f='${Package} ${Version}' archdesk) a $(($(in_root dpkg-query -W -f='${Package}\n' | wc -l))) balíků celkem; odstraní ho: $0 --remove $root"
