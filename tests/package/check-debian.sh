#!/bin/sh
# check-debian.sh DEB LV2_TESTS WORK
# Unpacks the Debian package into WORK (never installs it) and checks what a
# user gets: the files in the system's folders, the installed kandrel-host
# loading the installed Kandrel.so, the lilv test host finding the installed
# bundle (and only that one), and lintian reporting no error.
set -eu
deb=$1 lv2_tests=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
dpkg-deb -x "$deb" "$work/root"
root=$work/root

for f in usr/lib/vst/Kandrel.so usr/lib/lv2/Kandrel.lv2/Kandrel.so usr/lib/lv2/Kandrel.lv2/manifest.ttl \
         usr/lib/lv2/Kandrel.lv2/Kandrel.ttl usr/bin/kandrel-host usr/share/man/man1/kandrel-host.1.gz \
         usr/share/doc/kandrel/README.md usr/share/doc/kandrel/copyright usr/share/doc/kandrel/changelog.gz \
         "usr/share/doc/kandrel/examples/Soft Lift.ostrik88p"; do
  [ -e "$root/$f" ] || { echo "missing in the package: /$f" >&2; exit 1; }
done

out=$("$root/usr/bin/kandrel-host" info "$root/usr/lib/vst/Kandrel.so")
echo "$out" | grep -q Kandrel || { echo "the installed host did not describe the installed plug-in" >&2; exit 1; }

KANDREL_TEST_LV2_PATH=$root/usr/lib/lv2 "$lv2_tests" \
  --gtest_filter='Lv2Test.TheBundleIsAMidiPlugin*:Lv2Test.ControlPorts*:Lv2Test.EachShippedPreset*:Lv2Test.EveryVelocity*'

dpkg-deb -f "$deb" Depends | grep -q libc6 || { echo "no dependencies worked out" >&2; exit 1; }

lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || {
  cat "$work/lintian.txt" >&2
  echo "lintian reports errors" >&2
  exit 1
}
cat "$work/lintian.txt"
echo "$deb: complete, the host loads the plug-in, the bundle is found, lintian reports no error"
