#!/usr/bin/env bash
# Checks the built LV2 bundle with the LV2 tools: lv2ls finds it under its URI, lv2info lists its
# ports, the TTL passes the schema validation (but for the framework generator's known faults), and
# every enumerated parameter's scale points sit at the item values with their item texts.
set -u
bundle="$1"
uri="https://qksonido.com/plugins/lira"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$bundle/dsp.ttl" ] || { echo "no LV2 bundle at $bundle"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private LV2 path with only this bundle and the system's LV2 vocabularies (core, units, ...).
ln -s "$(cd "$bundle" && pwd)" "$work/LIRA.lv2"
export LV2_PATH="$work:/usr/lib/lv2"

# lv2ls and lv2info
lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri"
lv2info "$uri" >"$work/info.txt" 2>&1 || fail "lv2info failed"
for symbol in audio_in_1 audio_in_2 audio_out_1 audio_out_2 in out latency freeWheeling enabled; do
    grep -q "Symbol: *$symbol\$" "$work/info.txt" || fail "lv2info lists no port '$symbol'"
done
grep -q "Has latency: *yes" "$work/info.txt" || fail "lv2info: no latency port"

# Port indices and symbols. Hosts store indices in their sessions, so the ports the plug-in had
# before its chord source keep theirs (as built before it came), and the chord source's port
# comes after them: an optional sidechain input.
awk '/^\tPort [0-9]+:$/ { index_ = $2; sub(/:/, "", index_) } /^\t\tSymbol:/ { print index_, $2 }' \
    "$work/info.txt" >"$work/ports.txt"
expected_ports="0 audio_in_1
1 audio_in_2
2 audio_out_1
3 audio_out_2
4 in
5 out
6 latency
7 freeWheeling
8 enabled
9 audio_in_3"
[ "$(cat "$work/ports.txt")" = "$expected_ports" ] || fail "port indices and symbols: $(tr '\n' ',' <"$work/ports.txt")"
awk '/^\tPort 9:$/ { on = 1; next } /^\tPort [0-9]+:$/ { on = 0 } on' "$work/info.txt" >"$work/chord_port.txt"
for property in lv2core#InputPort lv2core#AudioPort lv2core#connectionOptional lv2core#isSideChain; do
    grep -q "$property\$" "$work/chord_port.txt" || fail "the chord source's port is not $property"
done

# Schema validation. The framework's TTL generator always emits these error families, so they are
# tolerated (and only they):
#  - lv2:portProperty (enumeration, toggled) on lv2:Parameter subjects (the schema allows it on ports only)
#  - doap:maintainer and doap:release on the plug-in, which the schema does not type as a doap:Project
#  - ui:noUserResize as lv2:extensionData and opts:interface as lv2:optionalFeature in ui.ttl
#  - the default preset's state key <uri:Program> is an undeclared property without a label
allowed=(
    "Subject not in domain <http://lv2plug.in/ns/lv2core#Port>"
    "Subject not in domain <http://usefulinc.com/ns/doap#Project>"
    "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>"
    "Object not in range <http://lv2plug.in/ns/lv2core#Feature>"
    "Use of undefined property"
    "Property <$uri:Program> has no label"
)
lv2_validate "$bundle/manifest.ttl" "$bundle/dsp.ttl" "$bundle/ui.ttl" >"$work/validate.txt" 2>&1
grep -q "checked [0-9]* restrictions" "$work/validate.txt" || fail "lv2_validate did not run: $(tail -3 "$work/validate.txt")"
grep '^error:' "$work/validate.txt" | sed 's/^error: //' | sort -u >"$work/errors.txt"
while IFS= read -r message; do
    known=0
    for pattern in "${allowed[@]}"; do
        [ "$message" = "$pattern" ] && known=1
    done
    [ "$known" -eq 1 ] || fail "lv2_validate: $message"
done <"$work/errors.txt"
grep -qi "warning\|syntax\|bad " "$work/validate.txt" && fail "lv2_validate: $(grep -i 'warning\|syntax\|bad ' "$work/validate.txt" | head -3)"

# Scale points: one line per point, "parameter value label".
sordi -o ntriples "$bundle/dsp.ttl" >"$work/dsp.nt" 2>/dev/null || fail "sordi cannot parse dsp.ttl"
awk '
    / <http:\/\/lv2plug.in\/ns\/lv2core#scalePoint> / { param = $1; sub(/.*:/, "", param); sub(/>$/, "", param); owner[$3] = param }
    / <http:\/\/www.w3.org\/1999\/02\/22-rdf-syntax-ns#value> / { v = $3; sub(/^"/, "", v); sub(/".*/, "", v); value[$1] = v }
    / <http:\/\/www.w3.org\/2000\/01\/rdf-schema#label> / && $1 ~ /^_:/ { l = $0; sub(/^[^"]*"/, "", l); sub(/" \.$/, "", l); label[$1] = l }
    END { for (b in owner) print owner[b], value[b], label[b] }
' "$work/dsp.nt" | sort -k1,1 -k2,2n >"$work/points.txt"

[ "$(cut -d' ' -f1 "$work/points.txt" | sort -u | wc -l)" -eq 24 ] || fail "expected 24 enumerated parameters, found $(cut -d' ' -f1 "$work/points.txt" | sort -u | wc -l)"
# Each parameter's points are 0, 1, ... N-1 (its declared range) with distinct labels.
awk '{ if ($1 != p) { p = $1; n = 0 } if ($2 != n) { print "FAIL: " $1 " point " n " has value " $2; bad = 1 } n++ } END { exit bad }' \
    "$work/points.txt" || fail "scale points not at the item indices"
for p in $(cut -d' ' -f1 "$work/points.txt" | sort -u); do
    n=$(grep -c "^$p " "$work/points.txt")
    max=$(grep "<$uri:$p> <http://lv2plug.in/ns/lv2core#maximum>" "$work/dsp.nt" | sed 's/.*#maximum> "\([^"]*\)".*/\1/')
    [ "$max" = "$((n - 1))" ] || fail "$p: $n scale points but maximum $max"
    [ "$(grep "^$p " "$work/points.txt" | cut -d' ' -f3- | sort -u | wc -l)" -eq "$n" ] || fail "$p: repeated labels"
done
for expected in "mode 0 Escala" "mode 1 MIDI" "mode 2 Acordes" "root 9 A" "chRoot 1 C#" "scale 7 Mixolidio" \
                "chType 5 Sus4" "v0_step 0 -8 OCTAVA" "v3_step 7 +6 SEXTA" "outmode 0 Voz + liras" "outmode 1 Solo liras" \
                "v2_on 1 On" "bypass 0 Off"; do
    grep -qxF "$expected" "$work/points.txt" || fail "no scale point '$expected'"
done

if [ "$failures" -ne 0 ]; then
    echo "--- scale points"; cat "$work/points.txt"
    exit 1
fi
echo "LV2 bundle checks passed"
