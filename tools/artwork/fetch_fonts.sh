#!/usr/bin/env bash
# Refreshes the embedded typefaces in resources/ from their Debian and npm sources.
#   Jura Light / Medium: Debian's fonts-jura ships CFF outlines (.otf); fontforge rewrites them as TrueType.
#   Geist Mono Regular:  the npm package "geist" ships the TrueType file as is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
res="$root/resources"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for pkg in fonts-jura fontforge; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
        || { echo "needs the Debian package $pkg"; exit 1; }
done

for weight in Light Medium; do
    fontforge -quiet -lang=ff -c 'Open($1); Generate($2)' \
        "/usr/share/fonts/opentype/jura/Jura-$weight.otf" "$res/Jura$weight.ttf"
done
cp /usr/share/doc/fonts-jura/copyright "$res/licences/Jura-copyright.txt"

(cd "$work" && npm pack --silent geist >/dev/null && tar xzf geist-*.tgz)
cp "$work/package/dist/fonts/geist-mono/GeistMono-Regular.ttf" "$res/GeistMonoRegular.ttf"
cp "$work/package/LICENSE.txt" "$res/licences/GeistMono-OFL.txt"
echo "fonts refreshed in $res"
